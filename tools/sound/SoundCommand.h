#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zarnoth_tools {

// `zarnoth sound ...`: `args` are the words after "sound".
//   --list                      names every recipe (name, kind, file, title of music)
//   NAME --out FILE.wav         renders one recipe to a 16-bit WAV
//   --all FOLDER                renders every recipe to FOLDER/NAME.wav
//   --sounds DIR                reads recipes from DIR (default: the game's content/sounds)
// Returns 0 on success, 2 for a bad command line or an unknown name, 1 when the
// recipes cannot be read or a file cannot be written.
int RunSoundCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSoundCommand(const std::vector<std::string>& args);

}  // namespace zarnoth_tools
