#pragma once

#include <span>
#include <string_view>

namespace zarnoth {

// A file of content/maps, compiled into the game so the maps never depend on
// where the game is started from.
struct EmbeddedMapFile {
    std::string_view name;  // "desert.json"
    std::string_view text;
};

// Every map file, sorted by name.
std::span<const EmbeddedMapFile> EmbeddedMapFiles();

}  // namespace zarnoth
