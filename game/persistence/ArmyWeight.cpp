/*
 * Adds up the weight and life of the player's armies from each unit's body and head species. One
 * sum reads the animals deployed in the running battle, the other two read the saved army in
 * deployedArmy.
 */
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/CToolsCatalogue.h"
#include "catalogue/FusionRules.h"
#include "core/CTools.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

int SavedSettings::GetAllWeight() {
    int weight = 0;
    for (const DeployedAnimalInfo& unit : CTools::battle().deployedAnimals)
        weight += CToolsCatalogue::GetMass(CToolsCatalogue::GetAnimalBody(unit._bodyID),
                                           CToolsCatalogue::GetAnimalHead(unit._headID));
    return weight;
}

int SavedSettings::GetTotalWeight() const {
    int weight = 0;
    for (const DeployedUnit& unit : deployedArmy) {
        const AnimalBody* body = CToolsCatalogue::GetAnimalBody(unit.body());
        if (!body) continue;
        const AnimalBody* headSpecies = CToolsCatalogue::GetAnimalBody(unit.head());
        // The head id is looked up as a body too, because the mass is read from the body record;
        // without such a record the body's mass is used alone.
        weight += headSpecies ? GetMass(body->mass, headSpecies->mass) : GetMass(body->mass);
    }
    return weight;
}

int SavedSettings::GetallLife() const {
    int life = 0;
    for (const DeployedUnit& unit : deployedArmy)
        life += CToolsCatalogue::GetPartLife(CToolsCatalogue::GetAnimalBody(unit.body()),
                                             CToolsCatalogue::GetAnimalHead(unit.head()));
    return life;
}

}  // namespace zarnoth
