#pragma once

#include <filesystem>

namespace zarnoth {

// The game's content folder (sounds, UI layouts, species).
std::filesystem::path ContentDir();

}  // namespace zarnoth
