/*
 * Runs a whole battle between two AI-driven teams twice in one test and demands the same result
 * both times, so that anything nondeterministic in the simulation shows up as a failure. Fight
 * sets up the ground and the units, steps the world until a side has nobody alive or time runs
 * out, and returns an Outcome. The test rebuilds the fixture between the two runs, since Fight
 * adds to whatever world it finds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/AIAnimalController.h"
#include "catalogue/SpeciesCatalogue.h"
#include "context/CTools.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"

namespace zarnoth::battle_test {
namespace {

// What a skirmish ended with: the winning side, when, and every unit's life.
struct Outcome {
    // Stays none when the time limit ends the fight with both sides still standing.
    factionType winner = factionType::none;
    long long frames = 0;
    std::vector<int> lives;
    // Compares winner, frame count and all lives exactly, so a fight ending one frame later counts
    // as different.
    bool operator==(const Outcome&) const = default;
};

// Three against three of the shipped species on flat ground, fought by the AI alone.
class UnitSkirmishTest : public BattleTest {
  protected:
    Outcome Fight() {
        BuildSpeciesTemplates(
            LoadSpeciesCatalogue(std::string(ZARNOTH_SOURCE_CONTENT_DIR) + "/species.json"));
        engine::GameObject* ground = engine::GameObject::Create("ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, so its top face lies at y = 0, where the units are
        // placed.
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});

        const std::vector<animalName> allies = {animalName::wolf, animalName::boar,
                                                animalName::fox};
        const std::vector<animalName> enemies = {animalName::panther, animalName::goat,
                                                 animalName::coyote};
        std::vector<AnimalBody*> units;
        for (size_t i = 0; i < 3; ++i) {
            // Gives x = -3, 0 and 3, so each ally faces the enemy of the same index 14 units away.
            const float x = (static_cast<float>(i) - 1) * 3;
            const int a = static_cast<int>(allies[i]);
            const int e = static_cast<int>(enemies[i]);
            AnimalBody* ally = Unit(a, a, factionType::ally);
            ally->transform()->SetPositionAndRotation({x, 0, -7}, engine::Quaternion::identity());
            AnimalBody* enemy = Unit(e, e, factionType::enemy);
            enemy->transform()->SetPositionAndRotation({x, 0, 7},
                                                       engine::Quaternion::Euler(0, 180, 0));
            units.push_back(ally);
            units.push_back(enemy);
        }
        Step();
        AIAnimalController::GiveBattleAIToAll();
        CTools::battle().fightStarted = true;

        Outcome outcome;
        auto alive = [&](factionType side) {
            int n = 0;
            for (AnimalBody* unit : units) n += unit->faction == side && unit->isAlive();
            return n;
        };
        // 10800 steps, at 60 to the second.
        const long long limit = 180 * 60;  // three minutes of game time
        while (outcome.frames < limit && alive(factionType::ally) > 0 &&
               alive(factionType::enemy) > 0) {
            Step();
            ++outcome.frames;
        }
        // Checked first, so if both sides fall in the same step the win goes to the enemy.
        if (alive(factionType::ally) == 0)
            outcome.winner = factionType::enemy;
        else if (alive(factionType::enemy) == 0)
            outcome.winner = factionType::ally;
        // In the order of creation, ally and enemy alternating, the dead included.
        for (AnimalBody* unit : units) outcome.lives.push_back(unit->life());
        return outcome;
    }
};

TEST_F(UnitSkirmishTest, ThreeAgainstThreeFightToTheEndTheSameWayEveryTime) {
    const Outcome first = Fight();
    EXPECT_NE(first.winner, factionType::none) << "no side was beaten in three minutes";
    EXPECT_GT(first.frames, 60);

    // A fresh world with the same seed.
    TearDown();
    // GoogleTest calls TearDown once more after the body, which this SetUp pairs with.
    SetUp();
    const Outcome second = Fight();
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace zarnoth::battle_test
