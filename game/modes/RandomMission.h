#pragma once

// A random mission as the single-player panel draws it: its map, music, the player's spawn,
// its waves and its prize, for a player of a given campaign progress.

#include <vector>

#include "catalogue/SpeciesTable.h"
#include "core/GameTypes.h"
#include "persistence/SandboxLevelData.h"

namespace zarnoth {

struct RandomMissionDraw {
    PlacerStateType map = PlacerStateType::planetCramo;
    int musicIndex = -1;
    InvertType playerSpawnPos = InvertType::standard;
    std::vector<Ondata> waves;
    // Prize points of a win (paid ten SP each).
    int prize = 0;
};

// What the mission an entry offers is made of.
struct RandomMissionRules {
    // Species its units are drawn from; empty: every species of the catalogue.
    std::vector<animalName> validAnimals;
    // A drawn map and a random track, or the entry's own.
    bool randomMap = true;
    bool randomMusic = true;
    PlacerStateType map = PlacerStateType::planetCramo;
    int musicIndex = -1;
};

// Draws a mission for a player at campaign `progress` from the running thread's random stream,
// its units' life from `catalogue`.
RandomMissionDraw DrawRandomMission(int progress, const RandomMissionRules& rules,
                                    const std::vector<SpeciesEntry>& catalogue);

}  // namespace zarnoth
