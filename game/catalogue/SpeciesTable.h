#pragma once

#include <string>
#include <vector>

#include "catalogue/SpeciesData.h"
#include "core/GameTypes.h"

namespace zarnoth {

// One species as the catalogue gives it: its text id, rarity and price, and the stats its
// animals are made of (the mass of its body, the life of its body and of its head).
struct SpeciesEntry {
    animalName animal = animalName::unknown;
    std::string nameID;
    int rarity = 1;
    int price = 20;
    int mass = 70;
    int bodyPartlife = 100;
    int headPartlife = 100;

    // The entry of a catalogue row.
    static SpeciesEntry Of(const SpeciesRow& row);
};

// The species catalogue of a game session, one entry per species in `animalName` order
// (filled with the unit templates by BuildSpeciesTemplates, battle/SpeciesTemplates.h).
// The answers below read the catalogue of the session the running engine belongs to.
struct SpeciesTable {
    std::vector<SpeciesEntry> entries;

    static SpeciesTable& current();
    // How many species the catalogue holds.
    static int Count();
    // Entry `index`, or null outside the catalogue.
    static const SpeciesEntry* Get(int index);
    static int ConvertToIntByanimalName(animalName aniName) { return static_cast<int>(aniName); }

    // Rarity of body species `index1` with head species `index2`; 0 outside the catalogue.
    static int Getrarity(int index1, int index2);
    // Mass of the animal with the body of species `body` and the head of species `head`
    // (the body alone when `head` is outside the catalogue); 0 without the body.
    static int GetMass(int body, int head);
    // Full life of that animal, the same way.
    static int GetPartLife(int body, int head);
};

}  // namespace zarnoth
