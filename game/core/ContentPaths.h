#pragma once

#include <filesystem>
#include <string>

namespace zarnoth {

// The game's content folder (sounds, UI layouts, species): beside an installed program
// (PREFIX/share/zarnoth for PREFIX/bin/zarnoth, wherever the prefix was moved; when that
// folder exists it is the only one read), else the source tree the program was built from,
// else the prefix it was built for.
std::filesystem::path ContentDir();

// Every content file the game was built with is in `dir`, a regular file within the size of
// content, and every JSON file of them parses. False with `error` naming the first file that
// is not.
bool CheckContentFiles(const std::filesystem::path& dir, std::string& error);

}  // namespace zarnoth
