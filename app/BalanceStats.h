#pragma once

// The arithmetic of the balance report: shares with their standard errors, ranks and
// rank correlations.

#include <vector>

namespace zarnoth_commands::balance {

// A share of battles: wins (a draw counts half) out of `battles`.
struct Share {
    double wins = 0;
    int battles = 0;
    double rate() const { return battles > 0 ? wins / battles : 0; }
    // The standard error of the rate, as a binomial share's.
    double standardError() const;
    void Add(double result) {
        wins += result;
        ++battles;
    }
};

// The ranks of the values, 1 for the smallest; tied values share the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& values);

// Spearman's rank correlation of two equally long series (0 when either is constant or
// shorter than two).
double Spearman(const std::vector<double>& x, const std::vector<double>& y);

// The median of the values (0 for none).
double Median(std::vector<double> values);

}  // namespace zarnoth_commands::balance
