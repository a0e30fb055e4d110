#include <cstdint>
#include <string>

#include "../army/ArmyFixture.h"
#include "BattleReplay.h"
#include "context/CTools.h"
#include "engine/core/Random.h"
#include "modes/SandboxMode.h"

namespace commands_test {
namespace {

using army_test::kCrow;
using army_test::kDeer;
using zarnoth::factionType;

class DeterminismTest : public army_test::ArmyTest {
  protected:
    // A two-wave sandbox battle of three deer against two crows per wave, fought to its
    // end from `seed`; the hash of every unit's position, rotation and life and of the
    // battle's time at the end.
    std::string PlayBattle(std::uint32_t seed) {
        session->Seed(seed);
        zarnoth::BattlefieldManager::placers()
            .placerMakers[static_cast<std::size_t>(zarnoth::GameModeType::Sandbox)] =
            [](engine::GameObject& field) { field.AddComponent<zarnoth::SandboxMode>(); };
        zarnoth::GameModeManager::match().gameMode = zarnoth::GameModeType::Sandbox;
        Own(kDeer, kDeer, 3);
        for (int i = 0; i < 3; ++i) Save(kDeer, kDeer, {2.5f * static_cast<float>(i - 1), 0, 0});
        for (int w = 0; w < 2; ++w) Wave({{kCrow, kCrow}, {kCrow, kCrow}});
        GoTo("arena");
        const float limit = engine::Time::time() + 180;
        while (!zarnoth::AnimalPlacer::run().gameEnded && engine::Time::time() < limit) Step();
        EXPECT_TRUE(zarnoth::AnimalPlacer::run().gameEnded) << "the battle ended";

        return zarnoth_commands::BattleStateHash();
    }
};

TEST_F(DeterminismTest, TheSameSeedEndsTheBattleInTheSameState) {
    constexpr std::uint32_t seed = 20261230;
    const std::string first = PlayBattle(seed);
    TearDown();
    SetUp();
    const std::string second = PlayBattle(seed);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace commands_test
