#pragma once

#include "core/DeployedAnimalInfo.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

class AnimalBody;

// Lookups over the deployed animals and the owned list.
struct DeployedAnimalLookup {
    // The owned-list entry of exactly this body and head; null when not owned.
    static AnimalInfoData* FindOwnedAnimal(int bodyID, int headID);
    // The first deployed entry of that unit; null when it is not one.
    static DeployedAnimalInfo* FindByUnit(const AnimalBody* unit);
};

}  // namespace zarnoth
