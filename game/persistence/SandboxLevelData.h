#pragma once

// A custom level of the sandbox: its name, map, music and enemy waves. Each level is one file
// in the custom-level folder (see PersistenData); members are declared in the order in which
// they are stored.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

// One enemy wave.
struct Ondata {
    std::vector<Animal> enemyAnimals;
    ArmyPlaceType enemyDeployment = ArmyPlaceType::custom;

    // Moves the match's current wave on; true while it still names a wave of
    // GameModeManager::match().waves.
    static bool NextWave();

    bool operator==(const Ondata&) const = default;
};

struct SandboxLevelData {
    std::string author = "Unknown";
    std::uint64_t ownerID = 0;
    std::string levelName = "Unknown";
    std::string date = "1/1/2000";  // of the last save, "MM/dd/yyyy"
    PlacerStateType map = PlacerStateType::desert;
    std::int32_t music_index = -1;  // -1: a random track
    std::vector<Ondata> ondate;
    bool uploaded = false;
    std::int32_t gameVersionNeeded = 3;

    SandboxLevelData() = default;
    // A level made by this build: not uploaded, needing this build's version.
    SandboxLevelData(std::string author, std::uint64_t ownerID, std::string levelName,
                     std::string date, PlacerStateType map, std::int32_t music_index,
                     std::vector<Ondata> ondate);

    // author + "_" + levelName + ".zrn".
    static std::string MakeFileName(const std::string& author, const std::string& levelName);
    std::string fileName() const { return MakeFileName(author, levelName); }
    // The picture that goes with a shared level, in the same folder.
    std::string fileImage() const;

    // The sum of the lives of every unit of every wave, divided by 350: the level's weight
    // as `zarnoth levels list` prints it. A sandbox battle pays nothing.
    int GetWinPrize() const;
    // Author, date, number of waves and reward, one per line, in the current language.
    std::string GetInfoText() const;
    bool IsPlayable() const;

    bool operator==(const SandboxLevelData&) const = default;
};

}  // namespace zarnoth
