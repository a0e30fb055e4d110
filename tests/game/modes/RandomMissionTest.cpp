/*
 * Checks how random missions get their life budget and how they spend it. The first test reads the
 * budget table alone; the second loads the real species catalogue, draws many missions at three
 * stages of progress and adds up the life of each wave. The units drawn are also counted by
 * rarity, so the same draws show whether common species come up more often.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <vector>

#include "../GameFixture.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "engine/core/Random.h"
#include "modes/RandomMission.h"

namespace modes_test {
namespace {

using zarnoth::MissionLife;
using zarnoth::MissionLifeTable;

// Between two points the life grows in a straight line: progress 4 lies three ninths of the way
// from 1 to 10, so 300 + 900 * 3 / 9 = 600. Below the first point and above the last the nearest
// value holds, and an empty table falls back on the default one.
TEST(RandomMissionLife, ReadsTheTableBetweenItsPointsAndFlatBeyond) {
    const MissionLifeTable table = {{1, 300}, {10, 1200}, {30, 1600}};
    const struct {
        MissionLifeTable table;
        int progress;
        int life;
    } cases[] = {
        {table, 0, 300},
        {table, 1, 300},
        {table, 4, 600},
        {table, 10, 1200},
        {table, 20, 1400},
        {table, 30, 1600},
        {table, 99, 1600},
        {{{5, 500}}, 1, 500},
        {{}, 1, MissionLife(zarnoth::DefaultMissionLife(), 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(MissionLife(c.table, c.progress), c.life) << c.progress;
}

class RandomMissionTest : public testing_support::GameTest {
  protected:
    // Indexed directly by body and head ID, so the entries must stand in ID order.
    std::vector<zarnoth::SpeciesEntry> catalogue;
    void SetUp() override {
        GameTest::SetUp();
        for (const zarnoth::SpeciesRow& row :
             zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json"))
            catalogue.push_back(zarnoth::SpeciesEntry::Of(row));
    }
    // Whether body and head are the same species is passed on too, since it is part of the life
    // rule.
    int Life(const zarnoth::Animal& a) const {
        const auto& body = catalogue[static_cast<std::size_t>(a.bodyID)];
        const auto& head = catalogue[static_cast<std::size_t>(a.headID)];
        return zarnoth::GetPartLife(body.bodyPartlife, head.headPartlife, a.bodyID == a.headID);
    }
};

// Every wave keeps to its share of the budget (a wave nothing fits holds its smallest draw),
// and species come as the shop draws them: the commons far more often than the legends.
TEST_F(RandomMissionTest, AMissionKeepsToItsLifeAndDrawsByRarity) {
    zarnoth::RandomMissionRules rules;
    rules.life = {{1, 200}, {30, 2400}};
    std::map<int, int> unitsByRarity, speciesByRarity;
    for (const auto& entry : catalogue) ++speciesByRarity[entry.rarity];
    for (const int progress : {1, 12, 30}) {
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            // Both generators are set anew for every mission, so a failing seed can be tried by
            // itself.
            session->Seed(seed);
            engine::Random::InitState(seed);
            const auto draw = zarnoth::DrawRandomMission(progress, rules, catalogue);
            ASSERT_GE(draw.waves.size(), 2u);
            ASSERT_LE(draw.waves.size(), 4u);
            // Whole-number division, so a remainder is lost: 200 life over three waves leaves 66
            // for each.
            const int share =
                MissionLife(rules.life, progress) / static_cast<int>(draw.waves.size());
            for (const auto& wave : draw.waves) {
                ASSERT_FALSE(wave.enemyAnimals.empty());
                int life = 0;
                for (const auto& unit : wave.enemyAnimals) {
                    life += Life(unit);
                    ++unitsByRarity[catalogue[static_cast<std::size_t>(unit.bodyID)].rarity];
                }
                if (wave.enemyAnimals.size() > 1) EXPECT_LE(life, share) << progress;
            }
        }
    }
    // Divided by the number of species of that rarity; otherwise a rarity with many species would
    // seem common merely through its size.
    const auto perSpecies = [&](int rarity) {
        return static_cast<double>(unitsByRarity[rarity]) / speciesByRarity[rarity];
    };
    // The bare weights would give about five to one, but the budget also shapes what is picked, so
    // the test asks only for more than three to one.
    EXPECT_GT(perSpecies(1), 3 * perSpecies(5)) << "weights 5 and 1";
    EXPECT_GT(perSpecies(2), perSpecies(4));
}

}  // namespace
}  // namespace modes_test
