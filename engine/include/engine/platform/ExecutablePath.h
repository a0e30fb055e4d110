#pragma once

#include <filesystem>

namespace engine {

// The folder of the running program (symbolic links resolved), or empty when the system
// does not say. An installed game finds its content from here.
std::filesystem::path ExecutableDir();

}  // namespace engine
