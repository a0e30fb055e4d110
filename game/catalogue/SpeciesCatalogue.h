#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/SpeciesData.h"

namespace zarnoth {

// A species file that cannot be used. The message names the file, the place in
// it (a JSON pointer such as /species/3/body/mass) and what was wrong.
class SpeciesCatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the 35 species, one row per species in `animalName` order, and checks
// every value against the ranges the game plays with. Throws
// SpeciesCatalogueError on the first fault.
std::vector<SpeciesRow> LoadSpeciesCatalogue(const std::filesystem::path& file);
// The same for text already in memory; `fileName` is only used in messages.
std::vector<SpeciesRow> ParseSpeciesCatalogue(std::string_view text, std::string_view fileName);

// Ranges the loader enforces, shared with whoever authors or tunes species.
namespace speciesLimits {
inline constexpr int minMass = 1, maxMass = 200;
inline constexpr int minPartlife = 1, maxPartlife = 1000;
// A foreign head is scaled by body scale + 1 - head species scale, which stays
// positive (at least 0.1) inside this range.
inline constexpr float minScale = 0.5f, maxScale = 1.4f;
inline constexpr int minMoveSpeed = 1, maxMoveSpeed = 200;
// The side-step cool-down is 4 x (100 - rotateSpeed) / 100 seconds.
inline constexpr int minRotateSpeed = 1, maxRotateSpeed = 100;
// The statistics bars are full at a power of 35.
inline constexpr int minPower = 0, maxPower = 35;
inline constexpr int minPrice = 1, maxPrice = 1000;
inline constexpr float minAttackRadius = 0.05f, maxAttackRadius = 3.0f;
inline constexpr float maxPartSize = 10.0f;
// Seconds of the pace of a species (SpeciesMoves).
inline constexpr float minAttackInterval = 0.3f, maxAttackInterval = 3.0f;
inline constexpr float minWindUp = 0.04f, maxWindUp = 1.0f;
inline constexpr float minRecovery = 0.1f, maxRecovery = 2.0f;
inline constexpr float minWalkCycle = 0.2f, maxWalkCycle = 2.0f;
inline constexpr float minSideStep = 0.1f, maxSideStep = 1.0f;
}  // namespace speciesLimits

}  // namespace zarnoth
