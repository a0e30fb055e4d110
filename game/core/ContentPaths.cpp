#include "core/ContentPaths.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ExecutablePath.h"

namespace zarnoth {

namespace {

// A folder holds the content when the species catalogue is there.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(dir / "species.json", ec);
}

std::filesystem::path FindContentDir() {
    std::vector<std::filesystem::path> candidates;
    if (const std::filesystem::path bin = engine::ExecutableDir(); !bin.empty())
        candidates.push_back((bin / ZARNOTH_CONTENT_FROM_BIN).lexically_normal());
    candidates.emplace_back(ZARNOTH_CONTENT_DIR);
    candidates.emplace_back(ZARNOTH_INSTALLED_CONTENT_DIR);
    for (const std::filesystem::path& dir : candidates) {
        if (!HoldsContent(dir)) continue;
        engine::Log::Debug("Content folder: " + dir.string());
        return dir;
    }
    std::string looked;
    for (const std::filesystem::path& dir : candidates)
        looked += (looked.empty() ? "" : ", ") + dir.string();
    engine::Log::Error("No content folder found (looked in " + looked + ")");
    return ZARNOTH_CONTENT_DIR;
}

}  // namespace

std::filesystem::path ContentDir() {
    // Where the program and its files lie does not change while it runs.
    static const std::filesystem::path dir = FindContentDir();
    return dir;
}

}  // namespace zarnoth
