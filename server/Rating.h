#pragma once

// The ranked matches' rating: Elo with a K of 32, from 1000 for a new player; a timeout is
// a draw. Both players move: the attacker who played the battle and the defender whose army
// it was fought against.

#include <utility>

namespace zarnoth_server {

inline constexpr int kStartRating = 1000;
inline constexpr double kEloK = 32;

// The ratings of A and B after a match that A scored `score` in (1 won, 0.5 draw, 0 lost),
// each rounded to a whole number.
std::pair<int, int> EloAfter(int a, int b, double score);

}  // namespace zarnoth_server
