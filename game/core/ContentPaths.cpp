#include "core/ContentPaths.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"

namespace zarnoth {

namespace {

// Every file of content/ (but its notes), as the build found them.
constexpr const char* kContentFiles[] = {
#include "ContentFiles.inc"
};

// A folder holds the content when the species catalogue is there.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(dir / "species.json", ec);
}

std::filesystem::path FindContentDir() {
    // An installed copy reads its own content and no other tree's, even when a file of it is
    // missing (CheckContent then names the file).
    if (const std::filesystem::path bin = engine::ExecutableDir(); !bin.empty()) {
        const std::filesystem::path own = (bin / ZARNOTH_CONTENT_FROM_BIN).lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_directory(own, ec)) {
            engine::Log::Debug("Content folder: " + own.string());
            return own;
        }
    }
    const std::vector<std::filesystem::path> candidates{ZARNOTH_CONTENT_DIR,
                                                        ZARNOTH_INSTALLED_CONTENT_DIR};
    for (const std::filesystem::path& dir : candidates) {
        if (!HoldsContent(dir)) continue;
        engine::Log::Debug("Content folder: " + dir.string());
        return dir;
    }
    engine::Log::Error("No content folder found (looked beside the program, in " +
                       candidates[0].string() + " and in " + candidates[1].string() + ")");
    return ZARNOTH_CONTENT_DIR;
}

}  // namespace

std::filesystem::path ContentDir() {
    // Where the program and its files lie does not change while it runs.
    static const std::filesystem::path dir = FindContentDir();
    return dir;
}

bool CheckContentFiles(const std::filesystem::path& dir, std::string& error) {
    for (const char* name : kContentFiles) {
        const std::filesystem::path file = dir / name;
        std::string text;
        if (!engine::ReadOutsideFile(file, engine::kContentFile, text, error)) {
            error = "a content file is missing or unreadable: " + error;
            return false;
        }
        if (file.extension() != ".json") continue;
        try {
            engine::ParseJsonText(text);
        } catch (const engine::JsonTextError& e) {
            error = "a content file is broken: " + file.string() + ": " + engine::Describe(e);
            return false;
        }
    }
    return true;
}

}  // namespace zarnoth
