/*
 * Maps enumeration values to their text ids and back through constant tables in which a string's
 * position is the enumerator's value. Printing a value indexes its table; parsing scans the same
 * table with Find and casts the matching position back, so both directions agree as long as the
 * order matches the enumeration. Animals are printed but have no parser here.
 */
#include "catalogue/SpeciesData.h"

#include <array>
#include <string>

namespace zarnoth {

namespace {

// Entries follow the values of animalName. A std::array accepts fewer strings than its size, so
// raising animalNameCount without adding a name compiles and leaves an empty id at the end.
constexpr std::array<std::string_view, animalNameCount> kAnimalIds = {
    "deer",       "crow",   "crocodile",   "ant",          "fox",      "horse",     "goat",
    "snake",      "goose",  "panther",     "velociraptor", "flamingo", "coyote",    "phoenix",
    "penguin",    "crab",   "dragon",      "chicken",      "barnOwl",  "condor",    "giraffe",
    "seagull",    "alpaca", "hummingbird", "elephant",     "elk",      "boar",      "wolf",
    "pteranodon", "camel",  "possum",      "kangoroo",     "koala",    "tasmanian", "shark",
};

constexpr std::array<std::string_view, materialTypeCount> kElementIds = {"fire", "water", "air",
                                                                         "rock"};

constexpr std::array<std::string_view, 5> kShapeIds = {"box", "sphere", "capsule", "cylinder",
                                                       "cone"};

constexpr std::array<std::string_view, 29> kRoleIds = {
    "torso", "neck",  "leg",   "arm",   "tail",  "wing",   "fin",     "shell", "hump",   "claw",
    "spike", "mane",  "pouch", "skull", "snout", "beak",   "jaw",     "horn",  "antler", "ear",
    "eye",   "crest", "tusk",  "trunk", "tooth", "wattle", "antenna", "nose",  "tongue",
};
// This catches a role added before or at the end of the enumeration without its string, but not
// two names in swapped order.
static_assert(kRoleIds.size() == static_cast<std::size_t>(RigRole::tongue) + 1,
              "one content name per rig role");

constexpr std::array<std::string_view, attackFamilyCount> kFamilyIds = {
    "bite", "peck", "charge", "kick", "claw", "swing", "breath", "sting"};

// The match is exact and case-sensitive: "water" in kElementIds matches at i = 1 and yields the
// enumerator of value 1.
template <typename Enum, std::size_t N>
std::optional<Enum> Find(const std::array<std::string_view, N>& ids, std::string_view id) {
    // A table slot left unfilled holds an empty view, which an empty id would otherwise match.
    if (id.empty()) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i) {
        if (ids[i] == id) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view AnimalNameId(animalName animal) {
    const int value = static_cast<int>(animal);
    if (value < 0 || value >= animalNameCount) return "unknown";
    return kAnimalIds[value];
}

std::string_view MaterialTypeId(MaterialType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= materialTypeCount) return "none";
    return kElementIds[value];
}

// The value indexes the table unchecked, so `shape` must be a declared enumerator; the same holds
// for roles and attack families below.
std::string_view RigShapeId(RigShape shape) {
    return kShapeIds[static_cast<std::size_t>(shape)];
}

std::string_view RigRoleId(RigRole role) {
    return kRoleIds[static_cast<std::size_t>(role)];
}

std::string_view AttackFamilyId(AttackFamily family) {
    return kFamilyIds[static_cast<std::size_t>(family)];
}

std::string HitSoundName(AttackFamily family) {
    return "hit_" + std::string(AttackFamilyId(family));
}

// "none" is absent from the table, so the text MaterialTypeId gives for a value outside the
// elements does not parse back.
std::optional<MaterialType> ParseElement(std::string_view id) {
    return Find<MaterialType>(kElementIds, id);
}

std::optional<RigShape> ParseRigShape(std::string_view id) {
    return Find<RigShape>(kShapeIds, id);
}

std::optional<RigRole> ParseRigRole(std::string_view id) {
    return Find<RigRole>(kRoleIds, id);
}

std::optional<AttackFamily> ParseAttackFamily(std::string_view id) {
    return Find<AttackFamily>(kFamilyIds, id);
}

}  // namespace zarnoth
