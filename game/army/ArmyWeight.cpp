/*
 * Sums catalogue values over a list of body and head pairs: mass for the units in the field or in
 * the save, life for the save alone. Each entry counts, so two copies of a pair weighing 30 add
 * 60, and an empty list gives 0.
 */
#include "army/ArmyWeight.h"

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/BattleRun.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesTable.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

int GetAllWeight() {
    int weight = 0;
    for (const DeployedAnimalInfo& unit : BattleRun::current().deployedAnimals)
        weight += SpeciesTable::GetMass(unit._bodyID, unit._headID);
    return weight;
}

int GetTotalWeight(const SavedSettings& settings) {
    int weight = 0;
    for (const DeployedUnit& unit : settings.deployedArmy) {
        weight += SpeciesTable::GetMass(unit.body(), unit.head());
    }
    return weight;
}

int GetallLife(const SavedSettings& settings) {
    int life = 0;
    for (const DeployedUnit& unit : settings.deployedArmy)
        life += SpeciesTable::GetPartLife(unit.body(), unit.head());
    return life;
}

}  // namespace zarnoth
