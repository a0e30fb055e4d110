/*
 * Reads a whole file as text within the size limit and link rule of its kind; a failed read leaves
 * text untouched.
 */
#include "engine/platform/OutsideFile.h"

#include <cstdint>
#include <vector>

namespace engine {

bool ReadOutsideFile(const std::filesystem::path& path, FileKind kind, std::string& text,
                     std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(path, kind.maxSize, bytes, error, kind.links)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace engine
