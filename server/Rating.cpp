/*
 * Works out both new ratings from one expected score: before rounding, B loses what A gains.
 */
#include "Rating.h"

#include <cmath>

namespace zarnoth_server {

std::pair<int, int> EloAfter(int a, int b, double score) {
    // 1000 against 1200 expects 0.24, so a win moves them by 24.3, to 1024 and 1176.
    const double expected = 1.0 / (1.0 + std::pow(10.0, (b - a) / 400.0));
    const double change = kEloK * (score - expected);
    return {static_cast<int>(std::lround(a + change)), static_cast<int>(std::lround(b - change))};
}

}  // namespace zarnoth_server
