/*
 * Works out a fused animal's mass, life and rarity, and the colour and picture of an element.
 * Everything is a pure function of its arguments, so callers look up the species values first and
 * say themselves whether both parts share a species.
 */
#include "catalogue/FusionRules.h"

namespace zarnoth {

namespace {

// The product is rounded to a 32-bit float before it is cut: 100 x 0.65f is
// 64.9999976 exactly but 65 as a float, and the game's weights are the float ones.
int TruncatedShare(int mass, float factor) {
    const float product = static_cast<float>(mass) * factor;
    return static_cast<int>(product);
}

}  // namespace

int GetMass(int bodyMass) {
    return bodyMass;
}

// Truncating each share separately can lose a unit: masses 70 and 50 give 45.5 and 17.5, so 45 +
// 17 = 62, not 63.
int GetMass(int bodyMass, int headSpeciesBodyMass) {
    return TruncatedShare(bodyMass, 0.65f) + TruncatedShare(headSpeciesBodyMass, 0.35f);
}

int GetPartLife(int bodyPartlife) {
    return bodyPartlife;
}

// Parts of 30 and 25 give 55 when fused, but 55 / 2 = 27 when pure.
int GetPartLife(int bodyPartlife, int headPartlife, bool sameSpecies) {
    const int sum = bodyPartlife + headPartlife;
    return sameSpecies ? sum / 2 : sum;
}

int Getrarity(int bodyRarity, int headRarity, bool sameSpecies) {
    if (sameSpecies) return bodyRarity;
    // Rarities 1 and 2 give 4; 5 and 5 give 11, which is capped at 8.
    const int rarity = bodyRarity + headRarity + 1;
    return rarity >= maxFusedRarity ? maxFusedRarity : rarity;
}

engine::Color GetColorByMaterialType(MaterialType type) {
    switch (type) {
        case MaterialType::fire:
            return engine::Color::FromBytes(173, 58, 58);
        case MaterialType::water:
            return engine::Color::FromBytes(58, 141, 173);
        case MaterialType::rock:
            return engine::Color::FromBytes(94, 59, 59);
        case MaterialType::air:
        case MaterialType::none:
            break;
    }
    return engine::Color::FromBytes(126, 126, 126);
}

std::optional<std::string_view> GetMaterialTypeSprite(MaterialType type) {
    switch (type) {
        case MaterialType::fire:
            return "weak_fire";
        case MaterialType::water:
            return "weak_water";
        case MaterialType::air:
            return "weak_air";
        case MaterialType::rock:
            return "weak_rock";
        case MaterialType::none:
            break;
    }
    return std::nullopt;
}

}  // namespace zarnoth
