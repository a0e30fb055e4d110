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

TEST_F(GameBattleTest, ABattleDrivenInTheMenusRunReplaysHeadlessToTheSameState) {
    // The menus have been played: time has passed, the pointer has moved, the random streams
    // have drawn and the watching speed of an earlier battle is up.
    runtime.scripted->MovePointerTo({1000, 120});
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
    runtime.scripted->PressKey(engine::KeyCode::W);
    ASSERT_TRUE(Fight(
        [&] {
            if (engine::Time::frameCount() % 10 == 0)
                runtime.scripted->TapKey(engine::KeyCode::Space);
            if (engine::Time::frameCount() % 150 == 0) runtime.scripted->TapKey(engine::KeyCode::A);
            if (engine::Time::frameCount() % 170 == 0)
                runtime.scripted->TapKey(engine::KeyCode::Mouse0);
            return battle.over();
        },
        300))
        << "the battle did not end";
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

}  // namespace
}  // namespace commands_test
