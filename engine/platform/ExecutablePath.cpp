/*
 * Finds the folder of the running program through Linux's /proc/self/exe link; an unreadable link
 * gives an empty path.
 */
#include "engine/platform/ExecutablePath.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace engine
