#pragma once

// A random mission as the single-player panel draws it: its map, music, the player's spawn,
// its waves and its prize, for a player of a given campaign progress.

#include <utility>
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

// The enemy's whole life by campaign progress: points (progress, life) in rising progress,
// read between two points on the line joining them and flat beyond the ends.
using MissionLifeTable = std::vector<std::pair<int, int>>;

// The table a mission without its own uses.
const MissionLifeTable& DefaultMissionLife();

// The enemy life `table` gives at `progress`; the default table's when `table` is empty.
int MissionLife(const MissionLifeTable& table, int progress);

// What the mission an entry offers is made of.
struct RandomMissionRules {
    // Species its units are drawn from; empty: every species of the catalogue.
    std::vector<animalName> validAnimals;
    // A drawn map and a random track, or the entry's own.
    bool randomMap = true;
    bool randomMusic = true;
    PlacerStateType map = PlacerStateType::planetCramo;
    int musicIndex = -1;
    // The enemy's life by progress, shared out evenly between the waves.
    MissionLifeTable life;
};

// Draws a mission for a player at campaign `progress` from the running thread's random stream,
// its units' life from `catalogue`. Species are drawn as the shop draws them (a species of
// rarity r weighs 6 - r), and a wave takes units while their life fits its share of the
// budget: the enemy's life never exceeds the budget, except that every wave holds one unit.
RandomMissionDraw DrawRandomMission(int progress, const RandomMissionRules& rules,
                                    const std::vector<SpeciesEntry>& catalogue);

}  // namespace zarnoth
