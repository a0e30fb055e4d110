// A battle fought inside the running game, after the menus have used the clock and the random
// streams, through the player's keys; its replay, played headless in a fresh run, ends in the
// same state.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../menu/MenuFixture.h"
#include "BattleReplay.h"
#include "BattleRunner.h"
#include "GameBattle.h"
#include "army/AnimalPlacer.h"
#include "context/BattleSpeed.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "input/Player.h"

namespace commands_test {
namespace {

using zarnoth_commands::BattleOptions;
using zarnoth_commands::GameBattle;

class GameBattleTest : public menu_test::MenuTest {
  protected:
    // Frames of the battle's fixed length until `done` holds or `limit` game seconds pass.
    template <class Done>
    bool Fight(Done done, float limit) {
        const float end = engine::Time::time() + limit;
        while (!done()) {
            if (engine::Time::time() > end) return false;
            Step(1, zarnoth_commands::kBattleFrameSeconds);
        }
        return true;
    }

    // The replay played headless in a run of its own, on a thread of its own.
    static zarnoth_commands::BattleResult Replayed(const std::string& text) {
        zarnoth_commands::BattleResult result;
        std::thread([&] {
            zarnoth_commands::ReplayFile file;
            std::string error;
            ASSERT_TRUE(zarnoth_commands::ParseReplay(text, file, error)) << error;
            ASSERT_TRUE(file.start);
            BattleOptions options;
            std::ostringstream said;
            ASSERT_EQ(
                zarnoth_commands::ParseBattleOptions("battle", file.arguments, options, said, said),
                -1);
            options.playerControl = !file.autopilot;
            options.start = file.start;
            options.maxGameSeconds = 1e12;
            engine::InputReplay input(std::move(file.input));
            options.replay = &input;
            ASSERT_TRUE(zarnoth_commands::RunBattle(options, false, result, error)) << error;
        }).join();
        return result;
    }
};

class GameBattleDrivenTest : public GameBattleTest, public testing::WithParamInterface<bool> {};

// The player drives on the keys, or on a gamepad plugged in while in the menus.
TEST_P(GameBattleDrivenTest, ABattleDrivenInTheMenusRunReplaysHeadlessToTheSameState) {
    const bool gamepad = GetParam();
    // The menus have been played: time has passed, the pointer has moved, the random streams
    // have drawn and the watching speed of an earlier battle is up.
    runtime.scripted->MovePointerTo({1000, 120});
    if (gamepad) runtime.scripted->ConnectGamepad();
    Run(2.5f);
    for (int i = 0; i < 37; ++i) engine::Random::Range(0, 100);
    zarnoth::CTools::RNG().Range(0, 10);
    zarnoth::BattleSpeed::state().factor = 2;

    const std::vector<std::string> arguments = {"--map",   "desert", "--ally", "fox*2,deer/snake",
                                                "--enemy", "wolf",   "--seed", "4242"};
    BattleOptions options;
    std::ostringstream said;
    ASSERT_EQ(zarnoth_commands::ParseBattleOptions("battle", arguments, options, said, said), -1);
    GameBattle battle(arguments, options, 600);
    ASSERT_TRUE(Fight([&] { return battle.state() == GameBattle::State::fighting; }, 30))
        << "the battle did not start";
    ASSERT_TRUE(Fight([] { return zarnoth::Player::animalSelected() != nullptr; }, 2));
    // The player drives the followed unit forward and bites.
    if (gamepad)
        runtime.scripted->MoveStick(engine::GamepadStick::Left, {0, 1});
    else
        runtime.scripted->PressKey(engine::KeyCode::W);
    ASSERT_TRUE(Fight(
        [&] {
            if (engine::Time::frameCount() % 10 == 0)
                runtime.scripted->TapKey(gamepad ? engine::KeyCode::GamepadX
                                                 : engine::KeyCode::Space);
            if (engine::Time::frameCount() % 150 == 0) runtime.scripted->TapKey(engine::KeyCode::A);
            if (engine::Time::frameCount() % 170 == 0)
                runtime.scripted->TapKey(engine::KeyCode::Mouse0);
            return battle.over();
        },
        300))
        << "the battle did not end";
    if (gamepad)
        runtime.scripted->MoveStick(engine::GamepadStick::Left, {0, 0});
    else
        runtime.scripted->ReleaseKey(engine::KeyCode::W);
    ASSERT_EQ(battle.state(), GameBattle::State::ended);
    const zarnoth_commands::ReplayFile& replay = battle.replay();
    ASSERT_TRUE(replay.winner == "ally" || replay.winner == "enemy") << replay.winner;
    std::size_t events = 0;
    for (const engine::RecordedFrame& frame : replay.input.frames) {
        EXPECT_EQ(frame.seconds, zarnoth_commands::kBattleFrameSeconds);
        events += frame.events.size();
    }
    EXPECT_GT(events, 10u) << "the player's keys are in the replay";
    EXPECT_TRUE(zarnoth::GameModeManager::match().army.empty()) << "the saved army is back";

    const zarnoth_commands::BattleResult replayed = Replayed(zarnoth_commands::ReplayJson(replay));
    EXPECT_EQ(replayed.winner, replay.winner);
    EXPECT_EQ(replayed.stateHash, replay.stateHash);

    // Without its keys the battle ends otherwise: the player's driving decided it.
    zarnoth_commands::ReplayFile keyless = replay;
    for (engine::RecordedFrame& frame : keyless.input.frames) frame.events.clear();
    EXPECT_NE(Replayed(zarnoth_commands::ReplayJson(keyless)).stateHash, replay.stateHash);
}

INSTANTIATE_TEST_SUITE_P(Controls, GameBattleDrivenTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "gamepad" : "keys";
                         });

// In one run of the game: a battle still going when its time is up (a draw, back to the
// menu), one the player leaves for the menu, and one after them fought to its end; each
// gives the player's saved army back, and the replays of the first and the last play out to
// the same state in fresh runs.
TEST_F(GameBattleTest, BattlesOutOfTimeLeftAndAfterThemEndSo) {
    // The player's own animals, as the service sets them.
    const std::vector<std::string> arguments = {"--map",   "desert", "--ally", "fox*2,deer/snake",
                                                "--enemy", "wolf*2", "--seed", "99"};
    BattleOptions options;
    std::ostringstream said;
    ASSERT_EQ(zarnoth_commands::ParseBattleOptions("battle", arguments, options, said, said), -1);
    const auto inMenu = [this] { return engine->activeSceneName() == "menu"; };
    struct Case {
        const char* what;
        double fightSeconds;
        bool leave;
        const char* winner;
    };
    for (const Case& c : {Case{"out of time", 0.5, false, "timeout"}, Case{"left", 600, true, ""},
                          Case{"fought out", 600, false, "ally"}}) {
        SCOPED_TRACE(c.what);
        GameBattle battle(arguments, options, c.fightSeconds);
        ASSERT_TRUE(Fight([&] { return battle.state() == GameBattle::State::fighting; }, 30));
        if (c.leave) zarnoth::CTools::LoadLevelAsync("menu");
        ASSERT_TRUE(Fight([&] { return battle.over(); }, 60));
        EXPECT_EQ(battle.state(), c.leave ? GameBattle::State::left : GameBattle::State::ended);
        EXPECT_TRUE(zarnoth::GameModeManager::match().army.empty());
        if (!c.leave) {
            EXPECT_EQ(battle.replay().winner, c.winner);
            const zarnoth_commands::BattleResult replayed =
                Replayed(zarnoth_commands::ReplayJson(battle.replay()));
            // A draw's recording ends with the match's time, before the fight does.
            EXPECT_EQ(replayed.winner, c.fightSeconds < 1 ? "unfinished" : c.winner);
            EXPECT_EQ(replayed.stateHash, battle.replay().stateHash);
        }
        // A fight fought out waits on its result panel; the player goes back.
        if (c.winner == std::string("ally")) zarnoth::CTools::LoadLevelAsync("menu");
        ASSERT_TRUE(Fight(inMenu, 30)) << "back in the menu";
        Fight([] { return false; }, 1);
    }
}

}  // namespace
}  // namespace commands_test
