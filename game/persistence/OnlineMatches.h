#pragma once

// Ranked matches on the online service, played off the main thread by the program that runs
// the game (the game's binary provides it when a service is configured); the multiplayer
// menu starts one and asks every frame whether it has ended.

#include <cstdint>
#include <optional>
#include <string>

namespace zarnoth {

// How a ranked match ended, as the service counted it.
struct OnlineMatchOutcome {
    // The match was played and its replay judged; false with `error` set when the service
    // could not be reached, refused or answered garbage.
    bool ok = false;
    std::string error;
    std::string opponent;
    // "ally" (the player won), "enemy" or "timeout".
    std::string winner;
    bool verified = false;
    // Why the service refused the replay, when it did.
    std::string reason;
    std::int64_t ratingBefore = 0;
    std::int64_t ratingAfter = 0;
};

class OnlineMatches {
  public:
    virtual ~OnlineMatches() = default;
    // Starts a ranked match with the saved army of the data folder; false while one is
    // being played.
    virtual bool Start() = 0;
    // The outcome once the match has ended, once; none before.
    virtual std::optional<OnlineMatchOutcome> Poll() = 0;
    virtual bool busy() const = 0;
};

}  // namespace zarnoth
