/*
 * Looks up the session's unit templates by species index and combines a body and a head into a
 * unit, a mass or a life total. The lookups go through GetAnimalStructByIndex, which holds the
 * range check, so a bad index comes back as null. The templates must have been built for the
 * session beforehand.
 */
#include "battle/SpeciesUnits.h"

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "catalogue/FusionRules.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zarnoth {

SpeciesTemplateRows& SpeciesUnits::rows() {
    return SessionPart<SpeciesTemplateRows>();
}

const AnimalStruct* SpeciesUnits::GetAnimalStructByIndex(int index) {
    const std::vector<AnimalStruct>& animals = rows().animals;
    if (index < 0 || index >= static_cast<int>(animals.size())) return nullptr;
    return &animals[static_cast<size_t>(index)];
}

// The component belongs to the template's root object, not to a unit in the scene, so writing to
// it would alter the template.
AnimalBody* SpeciesUnits::GetAnimalBody(int index) {
    const AnimalStruct* row = GetAnimalStructByIndex(index);
    return row && row->body ? row->body->root()->GetComponent<AnimalBody>() : nullptr;
}

AnimalHead* SpeciesUnits::GetAnimalHead(int index) {
    const AnimalStruct* row = GetAnimalStructByIndex(index);
    return row && row->head ? row->head->root()->GetComponent<AnimalHead>() : nullptr;
}

int SpeciesUnits::GetMass(const AnimalBody* animalBody, const AnimalHead* animalHead) {
    if (!animalBody) return 0;
    // The `::zarnoth::` prefix is needed because the member of the same name hides the free
    // function here.
    if (!animalHead) return ::zarnoth::GetMass(animalBody->mass);
    const AnimalBody* headSpecies = animalHead->GetAnimalBody();
    // The head's share comes from the body mass of the head's own species, or 0 if that body is
    // not found.
    return ::zarnoth::GetMass(animalBody->mass, headSpecies ? headSpecies->mass : 0);
}

int SpeciesUnits::GetPartLife(const AnimalBody* animalBody, const AnimalHead* animalHead) {
    if (!animalBody) return 0;
    if (!animalHead) return ::zarnoth::GetPartLife(animalBody->partlife);
    return ::zarnoth::GetPartLife(animalBody->partlife, animalHead->partlife,
                                  animalBody->animal == animalHead->animal);
}

engine::GameObject* SpeciesUnits::MegerAnimal(int index1, int index2) {
    const AnimalStruct* bodyRow = GetAnimalStructByIndex(index1);
    const AnimalStruct* headRow = GetAnimalStructByIndex(index2);
    // Both rows are checked before anything is instantiated, so a bad index leaves no half-made
    // unit in the scene.
    if (!bodyRow || !headRow || !bodyRow->body || !headRow->head) {
        engine::Log::Error("MegerAnimal: no species " + std::to_string(index1) + " or " +
                           std::to_string(index2) + " in the catalogue");
        return nullptr;
    }
    engine::GameObject* bodyObject = engine::Instantiate(*bodyRow->body);
    engine::GameObject* headObject = engine::Instantiate(*headRow->head);
    if (!bodyObject || !headObject) return bodyObject;
    auto* body = bodyObject->GetComponent<AnimalBody>();
    auto* head = headObject->GetComponent<AnimalHead>();
    if (body && head) body->Meger(*head);
    return bodyObject;
}

}  // namespace zarnoth
