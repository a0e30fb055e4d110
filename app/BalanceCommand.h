#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zarnoth_commands {

// `zarnoth balance [--jobs N] [--out DIR] ...`: plays the balance report's battles headless on
// every core and writes the report (balance.md), its numbers (balance.json, the same for
// any number of jobs) and the species matrix as a picture (species-matrix.svg) into DIR.
// Returns the exit status.
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarnoth_commands
