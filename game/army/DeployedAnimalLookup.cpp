/*
 * Scans the owned list and the current battle's deployed list from the front and returns pointers
 * into those lists, so edits through them change the stored entries and they must not be kept
 * across changes to the list.
 */
#include "army/DeployedAnimalLookup.h"

#include "battle/AnimalBody.h"
#include "battle/BattleRun.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

AnimalInfoData* DeployedAnimalLookup::FindOwnedAnimal(int bodyID, int headID) {
    for (AnimalInfoData& entry : PersistenData::records().myAnimals)
        if (entry._animal.bodyID == bodyID && entry._animal.headID == headID) return &entry;
    return nullptr;
}

DeployedAnimalInfo* DeployedAnimalLookup::FindByUnit(const AnimalBody* unit) {
    if (!unit) return nullptr;
    for (DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
        if (info._deployedAnimal.get() == unit) return &info;
    return nullptr;
}

}  // namespace zarnoth
