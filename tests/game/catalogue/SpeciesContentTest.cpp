/*
 * Checks the shipped species data against the rules the rest of the game builds on: row order, rig
 * structure, sound names, element strengths, weights, prices and speed. The suite loads
 * species.json once into a shared vector, and the tests then only read it, so they can run in any
 * order. Most tests walk the rows and compare either fields within one row or totals gathered over
 * the whole catalogue. Several look up a species by using its enum value as an index, which is
 * valid only while the order test holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>

#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesCatalogue.h"
#include "localisation/Language.h"

namespace zarnoth {
namespace {

// The shipped species file, checked row by row.
class SpeciesContent : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the file is parsed a single time and not
    // again for each test.
    static void SetUpTestSuite() {
        rows = LoadSpeciesCatalogue(std::string(ZARNOTH_SOURCE_CONTENT_DIR) + "/species.json");
    }
    // Shared by the whole suite and indexed by animalName. A test that changed it would alter what
    // later tests see.
    static inline std::vector<SpeciesRow> rows;
};

// The element a unit of `type` beats: fire > air > rock > water > fire.
MaterialType Beats(MaterialType type) {
    // Water falls to the default branch, and so would a value outside the four elements; both give
    // fire.
    switch (type) {
        case MaterialType::fire:
            return MaterialType::air;
        case MaterialType::air:
            return MaterialType::rock;
        case MaterialType::rock:
            return MaterialType::water;
        default:
            return MaterialType::fire;
    }
}

// Inverts Beats by searching for the element whose victim is the given one. For water, Beats(rock)
// is water, so the answer is rock. A type that none of the four beats gives none.
MaterialType BeatenBy(MaterialType type) {
    for (const MaterialType other :
         {MaterialType::fire, MaterialType::water, MaterialType::air, MaterialType::rock}) {
        if (Beats(other) == type) return other;
    }
    return MaterialType::none;
}

TEST_F(SpeciesContent, EveryRowStandsInSpeciesOrderWithItsNames) {
    // An assertion that stops the test, because the loop below indexes rows up to animalNameCount.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(animalNameCount));
    std::set<std::string> ids;
    for (int i = 0; i < animalNameCount; ++i) {
        const SpeciesRow& row = rows[i];
        EXPECT_EQ(row.animal, static_cast<animalName>(i));
        EXPECT_EQ(row.nameID, AnimalNameId(row.animal));
        // insert reports false for an ID that is already in the set, so a duplicate name fails
        // here.
        EXPECT_TRUE(ids.insert(row.nameID).second) << row.nameID;
        EXPECT_FALSE(Language::GetAnimalName(row.animal).empty()) << row.nameID;
    }
}

TEST_F(SpeciesContent, RigsAreWholeTrees) {
    for (const SpeciesRow& row : rows) {
        SCOPED_TRACE(row.nameID);
        for (const auto* rig : {&row.body.rig, &row.head.rig}) {
            // Must stop the test on an empty rig, since front() below needs at least one part.
            ASSERT_FALSE(rig->empty());
            EXPECT_EQ(rig->front().parentIndex, -1);
            for (std::size_t i = 1; i < rig->size(); ++i) {
                const RigPart& part = (*rig)[i];
                ASSERT_GE(part.parentIndex, 0) << part.name;
                // A parent must stand before its child. With the root alone at index 0 and each
                // later part pointing backwards, there can be no cycle and no second root, and one
                // forward pass meets parents first.
                ASSERT_LT(static_cast<std::size_t>(part.parentIndex), i) << part.name;
                // The index and the parent's name are two records of the same link, so they have
                // to agree.
                EXPECT_EQ((*rig)[part.parentIndex].name, part.parent) << part.name;
            }
        }
        EXPECT_EQ(row.body.rig.front().role, RigRole::torso);
        EXPECT_EQ(row.head.rig.front().role, RigRole::skull);
        // The attachment points carry both a part name and an index into their own rig: the body's
        // for the head position, the head's for the attack point.
        EXPECT_EQ(row.body.rig[row.body.headPosition.partIndex].name, row.body.headPosition.part);
        EXPECT_EQ(row.head.rig[row.head.attackPoint.partIndex].name, row.head.attackPoint.part);
        EXPECT_TRUE(row.body.mainBodyMaterial.has_value());
        EXPECT_FALSE(row.head.inehritedMaterial.empty());
        const auto legs = std::count_if(row.body.rig.begin(), row.body.rig.end(),
                                        [](const RigPart& p) { return p.role == RigRole::leg; });
        const bool legless = row.animal == animalName::snake || row.animal == animalName::shark;
        // Compares two truths, so it fails both for a walking animal without legs and for a snake
        // or shark that has gained one.
        EXPECT_EQ(legs == 0, legless) << legs << " legs";
    }
}

// Every attack and die sound a head names, and the hit sound of every attack family, is one
// the synthesiser has a recipe for; every family has a species.
TEST_F(SpeciesContent, EverySoundHasARecipe) {
    // Recipe names from the sound files are pooled in one set, so a sound may be defined in any of
    // them.
    std::set<std::string> recipes;
    const std::filesystem::path folder =
        std::filesystem::path(ZARNOTH_SOURCE_CONTENT_DIR) / "sounds";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const auto file = nlohmann::json::parse(std::ifstream(entry.path()));
        // A JSON file in the folder without a "sounds" key is passed over and is not an error.
        if (!file.contains("sounds")) continue;
        for (const auto& [name, recipe] : file["sounds"].items()) recipes.insert(name);
    }
    for (const SpeciesRow& row : rows) {
        for (const auto* sounds : {&row.head.attack_s, &row.head.die_s}) {
            for (const std::string& sound : *sounds) {
                EXPECT_TRUE(recipes.contains(sound)) << row.nameID << ": " << sound;
            }
        }
    }
    std::set<AttackFamily> fielded;
    for (const SpeciesRow& row : rows) fielded.insert(row.moves.family);
    // Walks the families by number, so a newly added family fails until it has both a hit sound
    // recipe and a species.
    for (int f = 0; f < attackFamilyCount; ++f) {
        const auto family = static_cast<AttackFamily>(f);
        EXPECT_TRUE(recipes.contains(HitSoundName(family))) << HitSoundName(family);
        EXPECT_TRUE(fielded.contains(family)) << AttackFamilyId(family) << " has no species";
    }
}

TEST_F(SpeciesContent, ElementsBeatEachOtherInACycle) {
    std::array<int, materialTypeCount> perElement{};
    for (const SpeciesRow& row : rows) {
        SCOPED_TRACE(row.nameID);
        const MaterialType own = row.body.animalType;
        ++perElement[static_cast<int>(own)];
        const powerData& power = row.head.powerAgainst;
        // A head hits the element its own species beats hardest and the one
        // that beats it least.
        for (const MaterialType other :
             {MaterialType::fire, MaterialType::water, MaterialType::air, MaterialType::rock}) {
            // The comparison is strict, so the element itself is left out. For a fire species,
            // power against air must exceed that against fire, water and rock, and power against
            // water must lie below that against fire, air and rock.
            if (other != Beats(own)) {
                EXPECT_GT(power.ValueFor(Beats(own)), power.ValueFor(other));
            }
            if (other != BeatenBy(own)) {
                EXPECT_LT(power.ValueFor(BeatenBy(own)), power.ValueFor(other));
            }
        }
    }
    for (const int count : perElement) {
        // Applies to each slot of the array, so moving a species to another element can break two
        // counts at once.
        EXPECT_GE(count, 8);
        EXPECT_LE(count, 10);
    }
}

TEST_F(SpeciesContent, ArmiesOfFiveToTenFitTheWeightBudget) {
    constexpr int budget = 500;
    std::vector<int> weights;
    for (const SpeciesRow& row : rows) {
        // The body's mass is passed for both arguments, so the head's data has no part in this
        // weight. The limit below allows at most 166, as 3 × 166 is 498 and 3 × 167 is 501.
        weights.push_back(GetMass(row.body.mass, row.body.mass));
        // Three of the heaviest species still make an army.
        EXPECT_LE(weights.back() * 3, budget) << row.nameID;
    }
    // The sums below take the lightest from the front and the heaviest from the back, so they
    // depend on this order.
    std::sort(weights.begin(), weights.end());
    // Integer division drops the fraction here and in the two checks below. A mean from 46 to 100
    // passes: 500 / 46 gives 10 and 500 / 100 gives 5, while 45 gives 11 and 101 gives 4.
    const int mean = std::accumulate(weights.begin(), weights.end(), 0) / animalNameCount;
    EXPECT_GE(budget / mean, 5);
    EXPECT_LE(budget / mean, 10);
    // Ten of the lightest fit with room to spare, five of the heaviest do not.
    EXPECT_LT(std::accumulate(weights.begin(), weights.begin() + 10, 0), budget);
    EXPECT_GT(std::accumulate(weights.end() - 5, weights.end(), 0), budget);
}

TEST_F(SpeciesContent, RarityBuysStrengthAndCostsMore) {
    const auto& dragon = rows[static_cast<int>(animalName::dragon)];
    const auto& phoenix = rows[static_cast<int>(animalName::phoenix)];
    EXPECT_EQ(dragon.rarity, maxAnimalRarity);
    EXPECT_EQ(phoenix.rarity, maxAnimalRarity);
    std::array<int, maxAnimalRarity + 1> cheapest{}, dearest{};
    // Starts above any likely price so that the first species of a rarity replaces it. A rarity
    // without species keeps this value and a dearest of 0.
    cheapest.fill(1 << 30);
    for (const SpeciesRow& row : rows) {
        SCOPED_TRACE(row.nameID);
        // The daily offer asks 10 x (price - 2) at its cheapest; it must stay
        // above what the animal sells for (10 x rarity).
        EXPECT_GT(row.price - 2, row.rarity);
        cheapest[row.rarity] = std::min(cheapest[row.rarity], row.price);
        dearest[row.rarity] = std::max(dearest[row.rarity], row.price);
    }
    // Price ranges of neighbouring rarities may not touch: the cheapest animal of one must cost
    // more than the dearest of the rarity below, and an equal price fails.
    for (int r = 2; r <= maxAnimalRarity; ++r) EXPECT_GT(cheapest[r], dearest[r - 1]) << r;
}

TEST_F(SpeciesContent, HeavyIsSlowAndLightIsQuick) {
    const auto& elephant = rows[static_cast<int>(animalName::elephant)].body;
    const auto& hummingbird = rows[static_cast<int>(animalName::hummingbird)].body;
    for (const SpeciesRow& row : rows) {
        // The elephant is left out of its own comparison because the mass check is strict. Part
        // life may tie with another species, as may the hummingbird's speed below.
        if (row.animal != animalName::elephant) {
            EXPECT_GT(elephant.mass, row.body.mass) << row.nameID;
            EXPECT_GE(elephant.partlife, row.body.partlife) << row.nameID;
        }
        if (row.animal != animalName::hummingbird) {
            EXPECT_LT(hummingbird.mass, row.body.mass) << row.nameID;
            EXPECT_GE(hummingbird.moveSpeed, row.body.moveSpeed) << row.nameID;
        }
    }
}

}  // namespace
}  // namespace zarnoth
