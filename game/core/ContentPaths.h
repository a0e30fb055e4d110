#pragma once

#include <filesystem>

namespace zarnoth {

// The game's content folder (sounds, UI layouts, species): beside an installed program
// (PREFIX/share/zarnoth for PREFIX/bin/zarnoth, wherever the prefix was moved), else the
// source tree the program was built from, else the prefix it was built for.
std::filesystem::path ContentDir();

}  // namespace zarnoth
