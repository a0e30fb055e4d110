#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The per-player writable folder: saves, levels, preferences, log, screenshots.
// $XDG_DATA_HOME/zarnoth (or ~/.local/share/zarnoth) unless overridden
// (--data-dir). Created when first asked for.
namespace DataFolder {
void Override(const std::filesystem::path& folder);
void ClearOverride();
// Throws std::runtime_error naming the folder when it cannot be created.
std::filesystem::path Path();
}  // namespace DataFolder

// Writes `bytes` to `path` so that the file holds either its old content or
// the new one, never a mix: a temporary file in the same folder, flushed to the
// disk, then renamed over the old one. Returns false with `error` set on failure
// (the old file is untouched).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string* error = nullptr);

}  // namespace engine
