#pragma once

// What a custom level may hold. Level files come from other players too, so every value is
// checked before the game uses it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SandboxLevelData.h"

namespace zarnoth {

namespace levelLimits {
inline constexpr int maxWaves = 20;
// The unit slots of one wave in the level maker.
inline constexpr int maxWaveUnits = 15;
// The battle tracks: a music index is -1 (a random track) or below this.
inline constexpr int battleTracks = 6;
}  // namespace levelLimits

// Why the level cannot be listed or played, or the empty text when every value is one the
// game has: the map, each wave's formation and count of units, each unit's body and head,
// the music, the number of waves, and a name that is a valid path name and keeps the file
// inside the custom-level folder.
std::string LevelProblem(const SandboxLevelData& level);

// One level file read and checked.
struct LevelRead {
    std::filesystem::path file;
    // Absent when the file was refused.
    std::optional<SandboxLevelData> level;
    // Why it was refused: the file and the problem, one line.
    std::string error;

    bool ok() const { return level.has_value(); }
};

// The level files of the custom-level folder, by file name.
struct LevelList {
    std::vector<LevelRead> levels;
    // The files left out, each with its reason.
    std::vector<LevelRead> refused;
};

// The same levels apart from the uploaded mark.
bool SameLevel(const SandboxLevelData& a, const SandboxLevelData& b);

}  // namespace zarnoth
