/*
 * Answers questions about species and builds battle units from the session's catalogue. Lookups by
 * index go through GetAnimalStructByIndex, which turns a bad index into null, and the callers pass
 * that on as null or 0. The mass, life, rarity and name methods only gather plain values and hand
 * them to the free functions of the same names, while MegerAnimal instantiates two templates and
 * joins them.
 */
#include "battle/CToolsCatalogue.h"

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "catalogue/FusedName.h"
#include "catalogue/FusionRules.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zarnoth {

SpeciesRows& CToolsCatalogue::species() {
    return SessionPart<SpeciesRows>();
}

// The pointer leads into the row vector, so it must not be kept across a change to the number of
// rows.
const AnimalStruct* CToolsCatalogue::GetAnimalStructByIndex(int index) {
    const std::vector<AnimalStruct>& animals = species().animals;
    if (index < 0 || index >= static_cast<int>(animals.size())) return nullptr;
    return &animals[static_cast<size_t>(index)];
}

// The component belongs to the template, not to a unit in the scene: changing it would change the
// source that MegerAnimal instantiates.
AnimalBody* CToolsCatalogue::GetAnimalBody(int index) {
    const AnimalStruct* row = GetAnimalStructByIndex(index);
    return row && row->body ? row->body->root()->GetComponent<AnimalBody>() : nullptr;
}

AnimalHead* CToolsCatalogue::GetAnimalHead(int index) {
    const AnimalStruct* row = GetAnimalStructByIndex(index);
    return row && row->head ? row->head->root()->GetComponent<AnimalHead>() : nullptr;
}

std::optional<std::string_view> CToolsCatalogue::GetMaterialTypeSprite(MaterialType materialType) {
    // The leading :: is needed here and below: the plain name would find this member first.
    return ::zarnoth::GetMaterialTypeSprite(materialType);
}

int CToolsCatalogue::GetMass(const AnimalBody* animalBody, const AnimalHead* animalHead) {
    if (!animalBody) return 0;
    if (!animalHead) return ::zarnoth::GetMass(animalBody->mass);
    const AnimalBody* headSpecies = animalHead->GetAnimalBody();
    // A head whose species body can't be found adds a mass of 0 instead of failing.
    return ::zarnoth::GetMass(animalBody->mass, headSpecies ? headSpecies->mass : 0);
}

int CToolsCatalogue::GetPartLife(const AnimalBody* animalBody, const AnimalHead* animalHead) {
    if (!animalBody) return 0;
    if (!animalHead) return ::zarnoth::GetPartLife(animalBody->partlife);
    // The last argument tells whether body and head are of one species.
    return ::zarnoth::GetPartLife(animalBody->partlife, animalHead->partlife,
                                  animalBody->animal == animalHead->animal);
}

int CToolsCatalogue::Getrarity(int index1, int index2) {
    const AnimalStruct* body = GetAnimalStructByIndex(index1);
    const AnimalStruct* head = GetAnimalStructByIndex(index2);
    if (!body || !head) return 0;
    return ::zarnoth::Getrarity(body->rarity, head->rarity, index1 == index2);
}

std::string CToolsCatalogue::GetNewName(animalName name1, animalName name2) {
    return ::zarnoth::GetNewName(name1, name2);
}

bool CToolsCatalogue::CharIsVowel(char16_t charC) {
    return ::zarnoth::CharIsVowel(charC);
}

engine::GameObject* CToolsCatalogue::MegerAnimal(int index1, int index2) {
    const AnimalStruct* bodyRow = GetAnimalStructByIndex(index1);
    const AnimalStruct* headRow = GetAnimalStructByIndex(index2);
    if (!bodyRow || !headRow || !bodyRow->body || !headRow->head) {
        engine::Log::Error("MegerAnimal: no species " + std::to_string(index1) + " or " +
                           std::to_string(index2) + " in the catalogue");
        return nullptr;
    }
    engine::GameObject* bodyObject = engine::Instantiate(*bodyRow->body);
    engine::GameObject* headObject = engine::Instantiate(*headRow->head);
    // If only the head fails to instantiate, the caller gets the body without one; if the body
    // fails, null.
    if (!bodyObject || !headObject) return bodyObject;
    auto* body = bodyObject->GetComponent<AnimalBody>();
    auto* head = headObject->GetComponent<AnimalHead>();
    if (body && head) body->Meger(*head);
    return bodyObject;
}

}  // namespace zarnoth
