#pragma once

#include <memory>
#include <vector>

#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

class AnimalBody;
class AnimalHead;

// The unit templates of one species: its body and head, built from the species file by
// BuildSpeciesTemplates. The rest of the species' row (its text id, rarity, price and
// stats) is the catalogue's (catalogue/SpeciesTable.h).
struct AnimalStruct {
    std::shared_ptr<engine::Template> body;
    std::shared_ptr<engine::Template> head;
};

// The unit templates of a game session, one row per species in the order of the
// catalogue's entries. They are objects of the session's engine, so each session builds
// its own (BuildSpeciesTemplates).
struct SpeciesTemplateRows {
    std::vector<AnimalStruct> animals;
};

// What the species catalogue answers with the battle's units: the templates, the units
// made from them, and the mass and life of a unit's body and head. The context derives
// from it, so they read `CTools::MegerAnimal(...)` in game code.
struct SpeciesUnits {
    // The unit templates of the session the running engine belongs to.
    static SpeciesTemplateRows& rows();

    // Row `index`, or null outside the catalogue.
    static const AnimalStruct* GetAnimalStructByIndex(int index);
    static const AnimalStruct* GetAnimalStruct(int index) { return GetAnimalStructByIndex(index); }
    // The unit component of row `index`'s body template, or null.
    static AnimalBody* GetAnimalBody(int index);
    // The head component of row `index`'s head template, or null.
    static AnimalHead* GetAnimalHead(int index);

    // Mass of the animal with this body and head (the body alone without a head).
    static int GetMass(const AnimalBody* animalBody, const AnimalHead* animalHead);
    // Full life of the animal with this body and head (the body alone without a head).
    static int GetPartLife(const AnimalBody* animalBody, const AnimalHead* animalHead);

    // A new battle unit in the scene: the body of species `index1` carrying the head
    // of species `index2`. Null (with an error in the log) outside the catalogue.
    static engine::GameObject* MegerAnimal(int index1, int index2);
};

}  // namespace zarnoth
