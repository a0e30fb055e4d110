/*
 * Turns a head's base damage into a unit's power and then into single hits. GetpowerData returns a
 * new record and leaves both inputs unchanged; GetPowerRandom rolls on whichever record it is
 * called on.
 */
#include "catalogue/PowerData.h"

#include "engine/core/Random.h"

namespace zarnoth {

powerData powerData::GetpowerData(const powerData& pd, bool flag) const {
    if (flag) return {fire / 2, water / 2, air / 2, rock / 2};
    // Fire 20 with a body species' 15 gives 35 / 2 = 17; a pure animal gets 10.
    return {(fire + pd.fire) / 2, (water + pd.water) / 2, (air + pd.air) / 2, (rock + pd.rock) / 2};
}

int powerData::ValueFor(MaterialType materialType) const {
    switch (materialType) {
        case MaterialType::fire:
            return fire;
        case MaterialType::water:
            return water;
        case MaterialType::air:
            return air;
        case MaterialType::rock:
            return rock;
        case MaterialType::none:
            break;
    }
    return 15;
}

int powerData::GetPowerRandom(MaterialType materialType) const {
    const int r = engine::Random::Range(-3, 3);
    const int damage = ValueFor(materialType) + r;
    // A base of 4 with a roll of -3 gives 1, which is raised to 3.
    return damage <= 3 ? 3 : damage;
}

}  // namespace zarnoth
