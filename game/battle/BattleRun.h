#pragma once

#include <vector>

#include "core/DeployedAnimalInfo.h"
#include "core/GameTypes.h"

namespace zarnoth {

class AnimalBody;

// The battle of a run as the fight reads it: the units that exist, the allies placed from
// the owned collection, whether the fight has begun and whether the player has already
// asked for its end. One per game session; the game context gives it to the code above
// the battle as `CTools::battle()`.
struct BattleRun {
    // What one side's units did in the fight: attacks begun, blows landed, the life they
    // took, and the seconds its units stood alive in it, added up.
    struct SideTally {
        int attacks = 0;
        int hits = 0;
        int damage = 0;
        double unitSeconds = 0;
    };

    // Every battle unit that exists; units add and remove themselves.
    std::vector<AnimalBody*> aliveAnimals;
    // The ally units placed in the current scene, in placement order.
    std::vector<DeployedAnimalInfo> deployedAnimals;
    bool fightStarted = false;
    bool pressedEndGameButton = false;
    SideTally allyTally, enemyTally;

    // The tally of `side` (none: null).
    SideTally* TallyOf(factionType side) {
        return side == factionType::ally    ? &allyTally
               : side == factionType::enemy ? &enemyTally
                                            : nullptr;
    }

    // The battle of the session the running engine belongs to.
    static BattleRun& current();
};

}  // namespace zarnoth
