/*
 * Checks the arithmetic that merges a body species and a head species into one animal: weight,
 * life, rarity and damage against an element, plus the colour and sprite chosen for each element.
 * The rule tests call free functions on literal numbers. The damage tests run in the game fixture
 * and draw from the shared random generator, and one of them resets its seed to replay the same
 * draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "catalogue/FusionRules.h"
#include "catalogue/PowerData.h"
#include "engine/core/Random.h"

namespace zarnoth {
namespace {

TEST(FusionMass, EachShareIsAFloatProductCutOnItsOwn) {
    struct Case {
        int body, headSpecies, weight;
    };
    // 100 and 180 tell float products from double ones: 100 x 0.65f is 64.9999976
    // until it is rounded to the float 65, while 180 x 0.35f rounds up to 63 but
    // 180 x 0.65f only to 116.99999.
    for (const Case c :
         {Case{70, 70, 69}, Case{10, 10, 9}, Case{33, 33, 32}, Case{100, 100, 100},
          Case{180, 180, 179}, Case{150, 40, 111}, Case{40, 150, 78}, Case{1, 1, 0}}) {
        EXPECT_EQ(GetMass(c.body, c.headSpecies), c.weight) << c.body << " + " << c.headSpecies;
    }
    // A single mass is not split, so 70 stays 70. Given as both parts it loses two fractions: 45.5
    // and 24.5 become 45 and 24, which make 69.
    EXPECT_EQ(GetMass(70), 70);
}

TEST(FusionLife, FusedAnimalsAddBothPartsPureOnesAverage) {
    EXPECT_EQ(GetPartLife(100, 60, false), 160);
    EXPECT_EQ(GetPartLife(100, 60, true), 80);
    EXPECT_EQ(GetPartLife(100, 61, true), 80);  // integer division
    EXPECT_EQ(GetPartLife(100), 100);
}

TEST(FusionRarity, AddsBothAndOneCappedAtEight) {
    struct Case {
        int body, head;
        bool same;
        int rarity;
    };
    // Fused 3 and 4 just reach the cap (3 + 4 + 1 = 8), while 4 and 4 would make 9 and are cut. A
    // pure animal keeps its own rarity.
    for (const Case c :
         {Case{1, 2, false, 4}, Case{4, 4, false, 8}, Case{3, 3, false, 7}, Case{5, 5, false, 8},
          Case{3, 4, false, 8}, Case{4, 4, true, 4}, Case{5, 5, true, 5}, Case{1, 1, false, 3}}) {
        EXPECT_EQ(Getrarity(c.body, c.head, c.same), c.rarity)
            << c.body << "/" << c.head << (c.same ? " pure" : " fused");
    }
}

TEST(PowerMerge, PureHalvesTheHeadFusedAveragesWithTheBodySpecies) {
    const powerData head{15, 20, 9, -3};
    const powerData bodySpecies{30, 1, 10, 4};
    // The body species plays no part here. Division cuts toward zero, so 15 gives 7 and -3 gives
    // -1.
    EXPECT_EQ(head.GetpowerData(bodySpecies, true), (powerData{7, 10, 4, -1}));
    EXPECT_EQ(head.GetpowerData(bodySpecies, false), (powerData{22, 10, 9, 0}));
    EXPECT_EQ(powerData{}.GetpowerData(powerData{}, false), (powerData{15, 15, 15, 15}));
}

class PowerRandom : public testing_support::GameTest {};

TEST_F(PowerRandom, BaseFifteenGivesTwelveToSeventeen) {
    const powerData power;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(power.GetPowerRandom(MaterialType::fire));
    // The offset runs from -3 to 2 because the upper bound of the integer Range is excluded, hence
    // 17 and not 18.
    EXPECT_EQ(seen, (std::set<int>{12, 13, 14, 15, 16, 17}));
}

TEST_F(PowerRandom, NeverBelowThree) {
    const powerData weak{0, 4, 6, 7};
    for (int i = 0; i < 500; ++i) {
        // Base 0 reaches 2 at best, so the floor of 3 decides every draw. Rock, at 7 - 3 = 4,
        // stays above it.
        EXPECT_EQ(weak.GetPowerRandom(MaterialType::fire), 3);
        EXPECT_GE(weak.GetPowerRandom(MaterialType::water), 3);
        EXPECT_GE(weak.GetPowerRandom(MaterialType::air), 3);
        EXPECT_GE(weak.GetPowerRandom(MaterialType::rock), 4);
    }
}

TEST_F(PowerRandom, DrawsOnEveryCallBeforeReadingTheElement) {
    const powerData power{30, 20, 10, 5};
    const MaterialType targets[] = {MaterialType::fire,  MaterialType::none,
                                    MaterialType::water, static_cast<MaterialType>(7),
                                    MaterialType::air,   MaterialType::rock};
    const int bases[] = {30, 15, 20, 15, 10, 5};
    std::vector<int> damage;
    engine::Random::InitState(99);
    for (int round = 0; round < 20; ++round) {
        for (const MaterialType target : targets) damage.push_back(power.GetPowerRandom(target));
    }
    // The same seed replays the offsets, one per call. If none or the unknown value 7 skipped its
    // draw, each later damage would be compared with the wrong offset. Both fall back to base 15.
    engine::Random::InitState(99);
    std::size_t i = 0;
    for (int round = 0; round < 20; ++round) {
        for (const int base : bases) {
            const int r = engine::Random::Range(-3, 3);
            EXPECT_EQ(damage[i++], std::max(3, base + r));
        }
    }
}

TEST(ElementLooks, ColoursAndWeaknessSprites) {
    EXPECT_EQ(GetColorByMaterialType(MaterialType::fire), engine::Color::FromBytes(173, 58, 58));
    EXPECT_EQ(GetColorByMaterialType(MaterialType::water), engine::Color::FromBytes(58, 141, 173));
    EXPECT_EQ(GetColorByMaterialType(MaterialType::rock), engine::Color::FromBytes(94, 59, 59));
    const engine::Color grey = engine::Color::FromBytes(126, 126, 126);
    EXPECT_EQ(GetColorByMaterialType(MaterialType::air), grey);
    EXPECT_EQ(GetColorByMaterialType(MaterialType::none), grey);

    EXPECT_EQ(GetMaterialTypeSprite(MaterialType::fire), "weak_fire");
    EXPECT_EQ(GetMaterialTypeSprite(MaterialType::water), "weak_water");
    EXPECT_EQ(GetMaterialTypeSprite(MaterialType::air), "weak_air");
    EXPECT_EQ(GetMaterialTypeSprite(MaterialType::rock), "weak_rock");
    EXPECT_EQ(GetMaterialTypeSprite(MaterialType::none), std::nullopt);
    EXPECT_EQ(GetMaterialTypeSprite(static_cast<MaterialType>(4)), std::nullopt);
}

}  // namespace
}  // namespace zarnoth
