#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/SpeciesData.h"
#include "core/GameTypes.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

class AnimalBody;
class AnimalHead;

// One row of the species catalogue: the species' text id, its body and head
// templates (built from the species file by BuildSpeciesTemplates), rarity and price.
struct AnimalStruct {
    std::string nameID;
    std::shared_ptr<engine::Template> body;
    std::shared_ptr<engine::Template> head;
    int rarity = 1;
    int price = 20;
};

// The species catalogue of a game session. Its templates are objects of the session's
// engine, so each session builds its own (BuildSpeciesTemplates).
struct SpeciesRows {
    // One row per species, in `animalName` order.
    std::vector<AnimalStruct> animals;
};

// The catalogue operations of the game context. Stateless apart from the catalogue
// itself; the context derives from it, so they read `CTools::GetMass(...)` in game code.
struct CToolsCatalogue {
    // The catalogue of the session the running engine belongs to.
    static SpeciesRows& species();

    // Row `index`, or null outside the catalogue.
    static const AnimalStruct* GetAnimalStructByIndex(int index);
    static const AnimalStruct* GetAnimalStruct(int index) { return GetAnimalStructByIndex(index); }
    // The unit component of row `index`'s body template, or null.
    static AnimalBody* GetAnimalBody(int index);
    // The head component of row `index`'s head template, or null.
    static AnimalHead* GetAnimalHead(int index);
    static int ConvertToIntByanimalName(animalName aniName) { return static_cast<int>(aniName); }
    static std::optional<std::string_view> GetMaterialTypeSprite(MaterialType materialType);

    // Mass of the animal with this body and head (the body alone without a head).
    static int GetMass(const AnimalBody* animalBody, const AnimalHead* animalHead);
    // Full life of the animal with this body and head (the body alone without a head).
    static int GetPartLife(const AnimalBody* animalBody, const AnimalHead* animalHead);
    // Rarity of body species `index1` with head species `index2`; 0 outside the catalogue.
    static int Getrarity(int index1, int index2);
    static std::string GetNewName(animalName name1, animalName name2);
    static bool CharIsVowel(char16_t charC);

    // A new battle unit in the scene: the body of species `index1` carrying the head
    // of species `index2`. Null (with an error in the log) outside the catalogue.
    static engine::GameObject* MegerAnimal(int index1, int index2);
};

}  // namespace zarnoth
