/*
 * Turns battle results and lists of numbers into the figures of a report: the error of a win
 * share, rank correlation and median. Spearman ranks both series through Ranks and applies the
 * ordinary correlation formula to those ranks, so only the order of the values counts, not their
 * distances. The functions share no state, and input too small or too uniform to give an answer
 * yields 0.
 */
#include "BalanceStats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace zarnoth_commands::balance {

double Share::standardError() const {
    // The error peaks at a rate of one half: 50 wins in 100 battles give sqrt(0.25 / 100) = 0.05.
    if (battles <= 0) return 0;
    const double p = rate();
    return std::sqrt(p * (1 - p) / battles);
}

std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, not values, so that a rank can be written back at its value's own place: {5,
    // 3, 5} gives the order 1, 0, 2 and the ranks 2.5, 1, 2.5.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        // Positions i..j hold equal values: each gets the mean of ranks i+1..j+1.
        const double rank = (static_cast<double>(i + j) / 2) + 1;
        for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = rank;
        i = j + 1;
    }
    return ranks;
}

double Spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const std::vector<double> rx = Ranks(x), ry = Ranks(y);
    const double n = static_cast<double>(x.size());
    const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
    const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // A constant series has equal ranks and no spread; the division below would be 0 / 0.
    if (sxx <= 0 || syy <= 0) return 0;
    return sxy / std::sqrt(sxx * syy);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace zarnoth_commands::balance
