#pragma once

// `zarnoth levels list` and `zarnoth levels import FILE`: the custom levels of a data folder
// as JSON, and a level file someone shared added to them.

#include <iosfwd>
#include <string>
#include <vector>

namespace zarnoth_commands {

// The arguments after "levels". Exit status: 0 when done, 1 when an import is refused (or
// the folder cannot be used), 2 for bad arguments; messages on `err`.
int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarnoth_commands
