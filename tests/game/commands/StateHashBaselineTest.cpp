// The state hashes of the game's battles as they stand: each battle below, fought headless
// from its seed, ends with the winner and the BattleStateHash() written beside it, recorded
// from the game as it fights now. A change that keeps the battles as they are leaves them
// all passing. A change that alters how battles are fought on purpose records them anew
// and says in its commit why the battles end otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleOptions.h"
#include "BattleRunner.h"
#include "engine/input/InputRecording.h"

namespace {

using engine::KeyCode;
using zarnoth_commands::BattleOptions;
using zarnoth_commands::BattleResult;

// A key of the player going down or up at the start of a frame of the run (the first
// frame is 0).
struct KeyAt {
    int frame;
    KeyCode key;
    bool down;
};

struct Battle {
    const char* name;
    // The command line of `zarnoth simulate`.
    std::vector<std::string> arguments;
    // The player's keys, driving the followed unit; with none the battle fights itself.
    std::vector<KeyAt> keys;
    const char* winner;
    const char* stateHash;
};

void PrintTo(const Battle& battle, std::ostream* out) {
    *out << battle.name;
}

// A headless frame, and the most the run may take before the fight (the menu and the
// loading of the map).
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kSetupSeconds = 60;

// The player's keys as the input of every frame, for as many frames as the run may take.
engine::InputRecording PlayerInput(const std::vector<KeyAt>& keys, double maxGameSeconds) {
    engine::InputRecording input;
    input.frames.resize(
        static_cast<std::size_t>(std::lround((kSetupSeconds + maxGameSeconds) / kFrameSeconds)));
    for (engine::RecordedFrame& frame : input.frames) frame.seconds = kFrameSeconds;
    for (const KeyAt& k : keys)
        input.frames.at(static_cast<std::size_t>(k.frame))
            .events.emplace_back(engine::input_event::Key{k.key, k.down, false});
    return input;
}

const Battle kBattles[] = {
    {"DuelOnTheDesert",
     {"--map", "desert", "--ally", "fox", "--enemy", "wolf", "--seed", "1"},
     {},
     "ally",
     "9efb22e249789af8"},
    {"TwoWavesInTheForest",
     {"--map", "Forest", "--ally", "deer/crow*2,fox/wolf*2", "--enemy", "boar/snake*2", "--enemy",
      "goat/goose*3", "--formation", "row", "--formation", "circle", "--seed", "11"},
     {},
     "enemy",
     "1d8ea1d142a9e566"},
    {"FortyAgainstFortyInTheRing",
     {"--map", "ring", "--ally", "elephant/koala*20,panther/velociraptor*20", "--enemy",
      "wolf/boar*20,crocodile/shark*20", "--spawn", "inverted", "--seed", "3"},
     {},
     "enemy",
     "85373bf6ddb5a8db"},
    {"CrabsOnTheIsland",
     {"--map", "island", "--ally", "phoenix/dragon*3,penguin", "--enemy", "crab*6", "--spawn",
      "inverted", "--seed", "2026"},
     {},
     "ally",
     "5930498903bfd2de"},
    {"ThreeWavesAtTheCastle",
     {"--map", "castle", "--ally", "horse/giraffe*8,camel/alpaca*4", "--enemy", "elk/tasmanian*6",
      "--enemy", "possum/kangoroo*8", "--enemy", "condor/seagull*5", "--formation", "spear",
      "--formation", "rows_2", "--formation", "rows_3", "--seed", "77"},
     {},
     "ally",
     "9f79588f3d4f8c69"},
    {"ThirtyAgainstThirtyInTheArena",
     {"--map", "ZarnothArena", "--ally", "dragon/chicken*15,barnOwl/pteranodon*15", "--enemy",
      "velociraptor/panther*15,boar/wolf*15", "--seed", "4242"},
     {},
     "enemy",
     "5034b6ec61a22c2d"},
    {"FlyersInTheClouds",
     {"--map", "clouds", "--ally", "pteranodon/condor*4", "--enemy", "barnOwl/crow*4", "--seed",
      "8"},
     {},
     "ally",
     "727f5fb74a010a96"},
    {"ThePlayerFightsInTheHangar",
     {"--map", "hangar", "--ally", "fox*3,deer/snake", "--enemy", "wolf*2", "--seed", "5"},
     {{300, KeyCode::W, true},
      {340, KeyCode::Space, true},
      {370, KeyCode::Space, false},
      {380, KeyCode::Tab, true},
      {381, KeyCode::Tab, false},
      {400, KeyCode::D, true},
      {445, KeyCode::D, false},
      {450, KeyCode::W, false},
      {470, KeyCode::A, true},
      {500, KeyCode::A, false},
      {560, KeyCode::Space, true},
      {600, KeyCode::Space, false}},
     "ally",
     "6c7be44afc8e4dca"},
};

// The battle's options, with the player's input (kept in `input`) when it has keys.
BattleOptions OptionsOf(const Battle& battle, std::optional<engine::InputReplay>& input) {
    BattleOptions options;
    std::ostringstream msg, err;
    EXPECT_EQ(zarnoth_commands::ParseBattleOptions("simulate", battle.arguments, options, msg, err),
              -1)
        << err.str();
    options.logLevel = "off";
    if (!battle.keys.empty()) {
        input.emplace(PlayerInput(battle.keys, options.maxGameSeconds));
        options.replay = &*input;
        options.playerControl = true;
    }
    return options;
}

class StateHashBaseline : public ::testing::TestWithParam<Battle> {};

TEST_P(StateHashBaseline, TheBattleEndsInTheRecordedState) {
    const Battle& battle = GetParam();
    std::optional<engine::InputReplay> input;
    const BattleOptions options = OptionsOf(battle, input);
    BattleResult result;
    std::string error;
    ASSERT_TRUE(zarnoth_commands::RunBattle(options, false, result, error)) << error;
    EXPECT_EQ(result.winner, battle.winner);
    EXPECT_EQ(result.stateHash, battle.stateHash);
}

INSTANTIATE_TEST_SUITE_P(Battles, StateHashBaseline, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<Battle>& info) {
                             return std::string(info.param.name);
                         });

// All of them at once, each on a thread, a session and an engine of its own, end as each
// does alone.
TEST(StateHashBatch, EightBattlesOnEightThreadsEndAsTheyDoOneAfterAnother) {
    std::vector<std::optional<engine::InputReplay>> inputs(std::size(kBattles));
    std::vector<BattleOptions> battles;
    for (std::size_t i = 0; i < std::size(kBattles); ++i)
        battles.push_back(OptionsOf(kBattles[i], inputs[i]));
    const std::vector<zarnoth_commands::BattleOutcome> outcomes =
        zarnoth_commands::RunBattles(battles, static_cast<int>(battles.size()));
    ASSERT_EQ(outcomes.size(), std::size(kBattles));
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(kBattles[i].name);
        ASSERT_TRUE(outcomes[i].ok) << outcomes[i].error;
        EXPECT_EQ(outcomes[i].result.winner, kBattles[i].winner);
        EXPECT_EQ(outcomes[i].result.stateHash, kBattles[i].stateHash);
    }
}

}  // namespace
