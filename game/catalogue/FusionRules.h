#pragma once

#include <optional>
#include <string_view>

#include "core/GameTypes.h"
#include "engine/core/Math.h"

// The arithmetic of a fused animal: a body of one species carrying the head of
// another (or of the same one, which makes a pure animal). These work on plain
// values so that the catalogue, the army weight and the statistics share them.
namespace zarnoth {

// The highest rarity a species carries.
inline constexpr int maxAnimalRarity = 5;
// The highest rarity a fused animal reaches.
inline constexpr int maxFusedRarity = 8;

// Mass of a body without a head.
int GetMass(int bodyMass);
// Mass of a body carrying a head; the head weighs in with the mass of its own
// species' body. Each share is a 32-bit float product truncated on its own, so
// a pure animal of mass 70 weighs 45 + 24 = 69.
int GetMass(int bodyMass, int headSpeciesBodyMass);

// Full life of a body without a head.
int GetPartLife(int bodyPartlife);
// Full life of a body with a head: a fused animal has both parts' life, a pure
// one their average (integer division).
int GetPartLife(int bodyPartlife, int headPartlife, bool sameSpecies);

// Rarity of a pure animal is its species' rarity; a fused one adds both and
// one more, capped at `maxFusedRarity`.
int Getrarity(int bodyRarity, int headRarity, bool sameSpecies);

// The colour the interface gives an element; air and `none` are grey.
engine::Color GetColorByMaterialType(MaterialType type);

// The weakness picture of an element: weak_fire, weak_water, weak_air or
// weak_rock; nothing for `none` or any other value.
std::optional<std::string_view> GetMaterialTypeSprite(MaterialType type);

}  // namespace zarnoth
