#include "army/ArmyWeight.h"

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/BattleRun.h"
#include "battle/CToolsCatalogue.h"
#include "catalogue/FusionRules.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

int GetAllWeight() {
    int weight = 0;
    for (const DeployedAnimalInfo& unit : BattleRun::current().deployedAnimals)
        weight += CToolsCatalogue::GetMass(CToolsCatalogue::GetAnimalBody(unit._bodyID),
                                           CToolsCatalogue::GetAnimalHead(unit._headID));
    return weight;
}

int GetTotalWeight(const SavedSettings& settings) {
    int weight = 0;
    for (const DeployedUnit& unit : settings.deployedArmy) {
        const AnimalBody* body = CToolsCatalogue::GetAnimalBody(unit.body());
        if (!body) continue;
        const AnimalBody* headSpecies = CToolsCatalogue::GetAnimalBody(unit.head());
        weight += headSpecies ? GetMass(body->mass, headSpecies->mass) : GetMass(body->mass);
    }
    return weight;
}

int GetallLife(const SavedSettings& settings) {
    int life = 0;
    for (const DeployedUnit& unit : settings.deployedArmy)
        life += CToolsCatalogue::GetPartLife(CToolsCatalogue::GetAnimalBody(unit.body()),
                                             CToolsCatalogue::GetAnimalHead(unit.head()));
    return life;
}

}  // namespace zarnoth
