#pragma once

// Every file the program reads from outside goes through ReadOutsideFile: a regular file
// (never a FIFO, device or folder, opened without blocking), of no more bytes than its kind
// may have, and no link where the game writes the file itself. Saves and levels read their
// bytes through ReadRegularFile (DataFolder.h) with limits of their own.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.h"

namespace engine {

struct FileKind {
    std::size_t maxSize;
    FileLinks links;
};

// preferences.json in the data folder: a few hundred bytes; the game writes it.
inline constexpr FileKind kPreferencesFile{std::size_t{1} << 20, FileLinks::Refuse};
// A --script file of timed commands.
inline constexpr FileKind kScriptFile{std::size_t{16} << 20, FileLinks::Follow};
// A recorded battle (`--record`): every frame's input of up to a day of play.
inline constexpr FileKind kReplayFile{std::size_t{512} << 20, FileLinks::Follow};
// A file of sound recipes (content/sounds/).
inline constexpr FileKind kSoundRecipeFile{std::size_t{4} << 20, FileLinks::Follow};
// The game's other content: layouts, species, campaign, maps, colour tables, fonts.
inline constexpr FileKind kContentFile{std::size_t{64} << 20, FileLinks::Follow};

// The whole file as text. False with `error` = "<path>: <reason>".
bool ReadOutsideFile(const std::filesystem::path& path, FileKind kind, std::string& text,
                     std::string& error);

}  // namespace engine
