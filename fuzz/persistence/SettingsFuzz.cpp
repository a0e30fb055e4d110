// The settings file at the game's own limits: any bytes either are refused as a broken file or
// give settings whose every value the game can use, and those settings save and read back
// the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/GameTypes.h"
#include "persistence/SaveFormat.h"

using zarnoth_fuzz::Expect;
namespace SaveFormat = zarnoth::SaveFormat;

namespace {

bool IsSpecies(std::int32_t id) {
    return id >= 0 && id < zarnoth::animalNameCount;
}

bool IsVolume(float v) {
    return std::isfinite(v) && v >= 0 && v <= 1;
}

bool IsPlaced(float v) {
    return std::isfinite(v) && std::fabs(v) <= SaveFormat::kMaxCoordinate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    zarnoth::SavedSettings settings;
    try {
        settings = SaveFormat::DecodeSettings(std::span(data, size));
    } catch (const zarnoth::SaveFileError&) {
        return 0;
    }
    Expect(IsVolume(settings.audioVolume) && IsVolume(settings.musicVolume), "volumes from 0 to 1");
    Expect(settings.deployedArmy.size() <= SaveFormat::kMaxSavedUnits, "an army within its size");
    for (const auto& unit : settings.deployedArmy) {
        Expect(IsSpecies(unit.body()) && IsSpecies(unit.head()), "every unit names two species");
        Expect(IsPlaced(unit.posX) && IsPlaced(unit.posZ) && std::isfinite(unit.posY),
               "every unit stands on the map");
    }
    Expect(SaveFormat::DecodeSettings(SaveFormat::Encode(settings)) == settings,
           "saved settings read back the same");
    return 0;
}
