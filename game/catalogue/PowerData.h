#pragma once

#include "core/GameTypes.h"

namespace zarnoth {

// Base damage a head deals to a unit of each body element.
struct powerData {
    int fire = 15;
    int water = 15;
    int air = 15;
    int rock = 15;

    bool operator==(const powerData&) const = default;

    // The power of a unit whose head carries this record. `flag` marks a pure
    // animal: it hits with half its head's power and `pd` is not read. A fused
    // animal averages its head's power with `pd`, the power of its body's own
    // species. Divisions truncate toward zero.
    powerData GetpowerData(const powerData& pd, bool flag) const;

    // One hit's damage against a unit of `materialType`: the base for that
    // element (15 for any other value) plus a random -3..2, never below 3.
    // The random number is drawn on every call, before the element is read,
    // so the engine generator advances the same way whatever is hit.
    int GetPowerRandom(MaterialType materialType) const;

    // The base for an element; 15 for any value that is not one of the four.
    int ValueFor(MaterialType materialType) const;
};

}  // namespace zarnoth
