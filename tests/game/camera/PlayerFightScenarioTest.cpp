// The player in battle, through the input a player gives: a unit taken over by the battle
// camera fights and wins on the keys or the gamepad; and every scene that makes units or
// a battle camera hands down what they need.

#include <gtest/gtest.h>

#include <string>

#include "../menu/MenuFixture.h"
#include "army/AnimalPlacer.h"
#include "battle/AIAnimalController.h"
#include "battle/AnimalBody.h"
#include "battle/UnitServices.h"
#include "camera/GameplayCamera.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "input/Player.h"
#include "persistence/GameModeManager.h"

namespace menu_test {
namespace {

using zarnoth::AnimalBody;
using zarnoth::AnimalPlacer;
using zarnoth::CTools;
using zarnoth::factionType;
using zarnoth::GameModeManager;
using zarnoth::PersistenData;

constexpr int kWolf = static_cast<int>(zarnoth::animalName::wolf);

// A player whose army is one wolf, against one wolf on the desert.
class PlayerFightTest : public MenuTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        PersistenData::records().settings = zarnoth::SavedSettings{};
        PersistenData::records().gameData = zarnoth::GameData{};
        PersistenData::AddAnimalData(kWolf, kWolf);
        PersistenData::records().settings->SaveDeployedUnitData({kWolf}, {kWolf}, {{0, 0, 0}});
        Boot();
    }

    void StartBattle(int map, zarnoth::GameModeType mode = zarnoth::GameModeType::Campaign) {
        GameModeManager::match().gameMode = mode;
        GameModeManager::match().levelIndex = 1;
        zarnoth::Ondata wave;
        wave.enemyAnimals = {{kWolf, kWolf}};
        GameModeManager::match().waves = {wave};
        const std::string scene = CTools::instance()->maps[static_cast<size_t>(map)];
        CTools::LoadLevelAsync(scene);
        ASSERT_TRUE(RunUntil(
            [&] {
                // The fight flag of the scene before stays up until the new camera comes.
                return engine->activeSceneName() == scene &&
                       engine::FindObjectOfType<zarnoth::GameplayCamera>() &&
                       CTools::battle().fightStarted;
            },
            10))
            << "no fight on " << scene;
    }

    static AnimalBody* Living(factionType side) {
        for (AnimalBody* unit : CTools::battle().aliveAnimals)
            if (unit && unit->isAlive() && unit->faction == side) return unit;
        return nullptr;
    }

    engine::ScriptedInput& Keys() { return *runtime.scripted; }
};

struct Controls {
    const char* name;
    bool gamepad;
    engine::KeyCode attack;
};

class PlayerFightControlsTest : public PlayerFightTest,
                                public testing::WithParamInterface<Controls> {};

TEST_P(PlayerFightControlsTest, TheTakenOverWolfAttacksAndWins) {
    const Controls& controls = GetParam();
    StartBattle(static_cast<int>(zarnoth::PlacerStateType::desert));
    ASSERT_TRUE(RunUntil([] { return zarnoth::Player::animalSelected() != nullptr; }, 2));
    AnimalBody* mine = zarnoth::Player::animalSelected();
    ASSERT_EQ(mine->faction, factionType::ally);
    AnimalBody* enemy = Living(factionType::enemy);
    ASSERT_NE(enemy, nullptr);
    const int enemyFull = enemy->life();
    const int mineFull = mine->life();

    // Run at the enemy and bite; only the player's bites decide this fight, so the
    // enemy's are undone.
    if (controls.gamepad) {
        Keys().ConnectGamepad();
        Keys().MoveStick(engine::GamepadStick::Left, {0, 1});
    } else {
        Keys().PressKey(engine::KeyCode::W);
    }
    const bool ended = RunUntil(
        [&] {
            if (engine::Time::frameCount() % 10 == 0) Keys().TapKey(controls.attack);
            if (mine->isAlive()) mine->currentpartlife = mineFull;
            return AnimalPlacer::run().gameEnded;
        },
        120);
    ASSERT_TRUE(ended) << "the enemy still has " << (enemy ? enemy->life() : 0) << " of "
                       << enemyFull;
    EXPECT_EQ(Living(factionType::enemy), nullptr);
    EXPECT_EQ(Living(factionType::ally), mine);
    auto* ai = mine->GetComponent<zarnoth::AIAnimalController>();
    EXPECT_TRUE(!ai || !ai->enabled()) << "the wolf fought under its AI, not the player";
    EXPECT_TRUE(Shown("battlePanel/endBattlePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, PlayerFightControlsTest,
                         testing::Values(Controls{"keys", false, engine::KeyCode::Space},
                                         Controls{"gamepad", true, engine::KeyCode::GamepadX}),
                         [](const testing::TestParamInfo<Controls>& info) {
                             return std::string(info.param.name);
                         });

// Nobody touches the controls: the followed wolf is not left standing, it fights the enemy
// under its own AI and bites it down.
TEST_F(PlayerFightTest, TheFollowedWolfFightsByItselfWithNoInput) {
    StartBattle(static_cast<int>(zarnoth::PlacerStateType::desert));
    ASSERT_TRUE(RunUntil([] { return zarnoth::Player::animalSelected() != nullptr; }, 2));
    AnimalBody* mine = zarnoth::Player::animalSelected();
    AnimalBody* enemy = Living(factionType::enemy);
    ASSERT_NE(enemy, nullptr);
    const int mineFull = mine->life();
    const engine::Vector3 start = mine->transform()->position();
    const bool ended = RunUntil(
        [&] {
            if (mine->isAlive()) mine->currentpartlife = mineFull;
            return AnimalPlacer::run().gameEnded;
        },
        120);
    ASSERT_TRUE(ended) << "the enemy still has " << (enemy ? enemy->life() : 0);
    EXPECT_EQ(Living(factionType::enemy), nullptr);
    EXPECT_EQ(zarnoth::Player::animalSelected(), mine);
    EXPECT_GT(engine::Vector3::Distance(mine->transform()->position(), start), 1)
        << "the followed wolf stood still";
    auto* ai = mine->GetComponent<zarnoth::AIAnimalController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->enabled());
}

bool MissingWireLogged() {
    for (const auto& entry : engine::Log::Captured())
        if (entry.message.find("handed down") != std::string::npos) return true;
    return false;
}

// The menu and every battle map, in the campaign and the sandbox: the units' services are in
// place, the battle camera knows the placer that made it (and none of a map before), nothing
// reported a missing wire, and back in the menu no placer is left handed down.
TEST_F(PlayerFightTest, EverySceneHandsDownWhatItsUnitsAndCameraNeed) {
    EXPECT_TRUE(zarnoth::UnitServices::provided()) << "menu";
    EXPECT_FALSE(CTools::battle().aliveAnimals.empty()) << "the garage has its wolf";
    for (int map = 0; map < zarnoth::placerStateTypeCount; ++map) {
        StartBattle(map,
                    map % 2 ? zarnoth::GameModeType::Sandbox : zarnoth::GameModeType::Campaign);
        EXPECT_TRUE(zarnoth::UnitServices::provided()) << "map " << map;
        auto* camera = engine::FindObjectOfType<zarnoth::GameplayCamera>();
        ASSERT_NE(camera, nullptr) << "map " << map;
        const zarnoth::BattleState* placer = engine::FindObjectOfType<zarnoth::AnimalPlacer>();
        ASSERT_NE(placer, nullptr) << "map " << map;
        EXPECT_EQ(camera->battleState(), placer) << "map " << map << ": this map's placer";
        EXPECT_FALSE(MissingWireLogged()) << "map " << map;
    }
    CTools::LoadLevelAsync("menu");
    ASSERT_TRUE(RunUntil([&] { return engine->activeSceneName() == "menu"; }, 10));
    EXPECT_EQ(zarnoth::BattleState::current(), nullptr) << "the last map's placer took itself back";
}

}  // namespace
}  // namespace menu_test
