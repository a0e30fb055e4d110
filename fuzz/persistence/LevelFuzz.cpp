// A level file at the game's own limits: any bytes either are refused as a broken file or give
// a level on a map of the game with at most its number of waves, every unit a species pair
// and every wave a formation, which saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/GameTypes.h"
#include "persistence/LevelCheck.h"
#include "persistence/SaveFormat.h"

using zarnoth_fuzz::Expect;
namespace SaveFormat = zarnoth::SaveFormat;

namespace {

bool IsSpecies(std::int32_t id) {
    return id >= 0 && id < zarnoth::animalNameCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    zarnoth::SandboxLevelData level;
    try {
        level = SaveFormat::DecodeLevel(std::span(data, size));
    } catch (const zarnoth::SaveFileError&) {
        return 0;
    }
    const int map = static_cast<int>(level.map);
    Expect(map >= 0 && map < zarnoth::placerStateTypeCount, "a map of the game");
    Expect(level.music_index >= -1, "a track or a random one");
    Expect(level.ondate.size() <= SaveFormat::kMaxLevelWaves, "no more waves than a level holds");
    for (const auto& wave : level.ondate) {
        Expect(wave.enemyAnimals.size() <= SaveFormat::kMaxSavedUnits, "a wave within its size");
        const int formation = static_cast<int>(wave.enemyDeployment);
        Expect(formation >= 0 && formation < zarnoth::armyPlaceTypeCount, "a formation");
        for (const auto& animal : wave.enemyAnimals)
            Expect(IsSpecies(animal.bodyID) && IsSpecies(animal.headID),
                   "every unit names two species");
    }
    Expect(SaveFormat::DecodeLevel(SaveFormat::Encode(level)) == level,
           "a saved level reads back the same");
    // A level that passes the check is the one the lenient reader gives.
    const zarnoth::SandboxLevelData stored = SaveFormat::DecodeLevelAsStored(std::span(data, size));
    if (zarnoth::LevelProblem(stored).empty())
        Expect(stored == level, "a checked level reads as stored the same as leniently");
    return 0;
}
