/*
 * Records a headless battle driven by scripted keys, plays the recording back through the simulate
 * command and compares the two end states, then checks the replay's text format on its own.
 * RecordBattle runs the battle with a recorder attached and saves the input together with the
 * result; Replay takes the saved path through the command line and hands back status, result and
 * messages. The two meet only in the file on disk, so a battle that ends alike shows that the file
 * carries what the battle depends on. The format tests work on text in memory, most of them
 * without a battle.
 */
#include "BattleReplay.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BattleCommand.h"
#include "BattleOptions.h"
#include "BattleRunner.h"

namespace {

using zarnoth_commands::ReplayFile;
using zarnoth_commands::RunBattleCommand;
namespace ev = engine::input_event;

// A folder of this test's files, removed at its end.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zarnoth-replay-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A battle fought by the player through scripted keys, headless, recorded as
    // `zarnoth battle --record` does: the followed unit runs forward, turns and attacks.
    nlohmann::json RecordBattle(const std::string& replayPath) {
        // Five presses, five releases and one tap, which counts as a press and a release: 5 + 5 +
        // 2 = 12, the number of key events the first test expects in the file. Changing the script
        // means changing that number.
        const std::string script = Write("keys.script",
                                         "300 press W\n"
                                         "+40 press Space\n"
                                         "+30 release Space\n"
                                         "+10 tap Tab\n"
                                         "+20 press D\n"
                                         "+45 release D\n"
                                         "+5 release W\n"
                                         "+20 press A\n"
                                         "+30 release A\n"
                                         "+60 press Space\n"
                                         "+40 release Space\n");
        const std::vector<std::string> args = {"--map",    "Desert", "--ally",   "fox*3,deer/snake",
                                               "--enemy",  "wolf*2", "--seed",   "5",
                                               "--script", script,   "--record", replayPath};
        zarnoth_commands::BattleOptions options;
        std::ostringstream msg, err;
        // -1 means that the arguments parsed and there is a battle to run; other values are exit
        // statuses.
        EXPECT_EQ(zarnoth_commands::ParseBattleOptions("battle", args, options, msg, err), -1)
            << err.str();
        options.playerControl = true;
        engine::InputRecorder recorder;
        // The options hold a pointer, so the recorder has to outlive RunBattle; its recording is
        // read afterwards for the file.
        options.recorder = &recorder;
        zarnoth_commands::BattleResult result;
        std::string error;
        EXPECT_TRUE(zarnoth_commands::RunBattle(options, false, result, error)) << error;
        EXPECT_TRUE(
            zarnoth_commands::SaveRecording(options, args, recorder.recording(), result, error))
            << error;
        // Goes through the JSON text so that it can be compared member by member with what
        // simulate prints.
        return nlohmann::json::parse(zarnoth_commands::ResultJson(result));
    }

    // Output that is not JSON leaves a discarded value in `result` instead of throwing, so check
    // the status before reading members. Both `result` and `err` are overwritten on each call.
    int Replay(const std::string& path, nlohmann::json& result, std::string& err) const {
        std::ostringstream o, e;
        const int status = RunBattleCommand("simulate", {"--replay", path}, o, e);
        err = e.str();
        result = nlohmann::json::parse(o.str(), nullptr, false);
        return status;
    }

    std::filesystem::path dir;
};

TEST_F(ReplayTest, ABattleFoughtWithKeysReplaysToTheSameState) {
    const std::string path = (dir / "fight.replay").string();
    const nlohmann::json recorded = RecordBattle(path);
    // `recorded` is const, and operator[] on a const JSON object must not be given a key that is
    // missing, so this has to stop the test before the comparisons.
    ASSERT_TRUE(recorded.contains("stateHash"));

    ReplayFile file;
    std::string error;
    ASSERT_TRUE(zarnoth_commands::ReadReplay(path, file, error)) << error;
    EXPECT_EQ(file.seed, 5u);
    EXPECT_EQ(file.arguments,
              (std::vector<std::string>{"--map", "Desert", "--ally", "fox*3,deer/snake", "--enemy",
                                        "wolf*2", "--seed", "5"}))
        << "the script and the record file are not part of the battle";
    std::size_t keys = 0;
    for (const engine::RecordedFrame& f : file.input.frames)
        for (const engine::InputEvent& e : f.events) keys += std::holds_alternative<ev::Key>(e);
    EXPECT_EQ(keys, 12u) << "every scripted press and release, as Input applied them";

    nlohmann::json replayed;
    std::string err;
    ASSERT_EQ(Replay(path, replayed, err), 0) << err;
    EXPECT_EQ(replayed["stateHash"], recorded["stateHash"]);
    for (const char* member : {"winner", "gameSeconds", "kills", "survivors", "wavesFought"})
        EXPECT_EQ(replayed[member], recorded[member]) << member;

    // Without the player's keys the same seed and armies end elsewhere, and the replay says
    // that it did not end as recorded.
    for (engine::RecordedFrame& f : file.input.frames)
        std::erase_if(f.events, [](const auto& e) { return std::holds_alternative<ev::Key>(e); });
    // The file keeps the recorded winner and hash and the same frames, so the replay runs with the
    // keys gone and is measured against the old result. That is a finished battle with status 1,
    // and its result is still printed.
    const std::string keyless = Write("keyless.replay", zarnoth_commands::ReplayJson(file));
    EXPECT_EQ(Replay(keyless, replayed, err), 1);
    EXPECT_NE(replayed["stateHash"], recorded["stateHash"]);
    EXPECT_NE(err.find("the replay ended otherwise than the recording"), std::string::npos) << err;
}

TEST(ReplayFormat, EveryKindOfInputEventReadsBackAsWritten) {
    ReplayFile file;
    file.arguments = {"--map", "Forest", "--ally", "fox", "--enemy", "deer"};
    // The largest 32-bit unsigned value, which a reader going through a signed int would lose.
    file.seed = 4294967295u;
    file.winner = "ally";
    file.stateHash = "0123456789abcdef";
    // The middle frame gets no events, so the reader has to keep empty frames and put the later
    // events back on frame 2.
    file.input.frames.resize(3);
    // 1/60 has no short decimal form; the exact comparison below fails if the writer rounds it.
    file.input.frames[0].seconds = static_cast<float>(1.0 / 60.0);
    file.input.frames[1].seconds = 0.25f;
    // The pointer events cover the first member alone, the second alone and both, since an absent
    // optional has to come back absent and not as zero.
    file.input.frames[0].events = {
        ev::Key{engine::KeyCode::W, true, false},
        ev::Key{engine::KeyCode::Backspace, true, true},
        ev::PointerMoved{engine::Vector2(640.5f, 0.1f), std::nullopt},
        ev::PointerMoved{std::nullopt, engine::Vector2(-3.25f, 1e-7f)},
        ev::PointerMoved{engine::Vector2(1, 2), engine::Vector2(3, 4)},
        ev::Scroll{engine::Vector2(0, -2)},
    };
    file.input.frames[2].events = {
        ev::Text{"Арена 1 \"ok\""},
        ev::Touch{-7, ev::Touch::Kind::Down, engine::Vector2(10, 20)},
        ev::Touch{-7, ev::Touch::Kind::Up, std::nullopt},
        ev::GamepadAxisMoved{engine::GamepadAxis::RightTrigger, 0.3f},
        ev::GamepadConnection{true},
        ev::FocusLost{},
    };
    const std::string text = zarnoth_commands::ReplayJson(file);
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(zarnoth_commands::ParseReplay(text, back, error)) << error;
    // Comparing the texts covers the event fields without an equality for each type. It would miss
    // a value that the writer itself drops, so a few are compared directly below.
    EXPECT_EQ(zarnoth_commands::ReplayJson(back), text);
    EXPECT_EQ(back.input.frames[0].seconds, file.input.frames[0].seconds);
    EXPECT_EQ(back.input.frames[1].events.size(), 0u);
    EXPECT_EQ(back.seed, file.seed);
}

TEST_F(ReplayTest, ABrokenOrForeignReplayIsRefusedWithItsFault) {
    // A valid replay but for the word EVENTS, which `with` replaces by the events of a case.
    const std::string good = R"({"format":"zarnoth-replay","version":1,"command":"battle",)"
                             R"("arguments":["--map","Desert","--ally","fox","--enemy","deer"],)"
                             R"("seed":1,"frameSeconds":[0.02,0.02],"events":[EVENTS],)"
                             R"("result":{"winner":"ally","stateHash":"00"}})";
    // Puts the events in first and then swaps the first occurrence of `from`, or nothing when it
    // is empty. `from` has to occur in the text: otherwise find gives npos and replace throws.
    auto with = [&](const std::string& from, const std::string& to, const std::string& events) {
        std::string text = good;
        text.replace(text.find("EVENTS"), 6, events);
        if (!from.empty()) text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Frame 1 is the last of the two frames in `good`. A frame 2 is therefore out of range, and an
    // event of frame 0 placed after this one goes backwards.
    const std::string key = R"({"frame":1,"type":"key","key":"W","down":true})";
    struct Case {
        std::string text;
        const char* fault;
    };
    // Positions in the faults count from zero: the six valid arguments are 0 to 5, so the added
    // --record is arguments[6]. The cut after 60 characters leaves JSON that is not closed, and
    // 1e300 is a valid double but too large for a float.
    const Case cases[] = {
        {"", "not JSON"},
        {with("", "", key).substr(0, 60), "not JSON"},
        {"[1,2]", "not a replay"},
        {with("zarnoth-replay", "zarnoth-level", key), "not a replay"},
        {with("\"version\":1", "\"version\":2", key),
         "replay version 2 is not supported (this game reads version 1)"},
        {with("\"version\":1", "\"version\":\"1\"", key), "version: not a whole number"},
        {with("\"command\":\"battle\"", "\"command\":\"simulate\"", key), "command: 'simulate'"},
        {with("\"deer\"]", "\"deer\",\"--record\",\"x\"]", key),
         "arguments[6]: '--record' cannot be part of a replay"},
        {with("\"seed\":1", "\"seed\":-1", key), "seed: out of range"},
        {with("[0.02,0.02]", "[0.02,-1]", key), "frameSeconds[1]: out of range"},
        {with("", "", R"({"frame":2,"type":"key","key":"W","down":true})"),
         "events[0].frame: out of range"},
        {with("", "", key + "," + R"({"frame":0,"type":"key","key":"W","down":false})"),
         "events[1].frame: earlier than the event before it"},
        {with("", "", R"({"frame":0,"type":"key","key":"Warp","down":true})"),
         "events[0].key: unknown key 'Warp'"},
        {with("", "", R"({"frame":0,"type":"key","key":"W"})"), "events[0]: no member \"down\""},
        {with("", "", R"({"frame":0,"type":"pointer","position":[1,1e300]})"),
         "events[0].position[1]: out of range"},
        {with("", "", R"({"frame":0,"type":"axis","axis":"leftZ","value":0})"),
         "events[0].axis: unknown value 'leftZ'"},
        {with("", "", R"({"frame":0,"type":"teleport"})"),
         "events[0].type: unknown event type 'teleport'"},
        {with("\"winner\":\"ally\",", "", key), "result: no member \"winner\""},
    };
    for (const Case& c : cases) {
        ReplayFile file;
        std::string error;
        EXPECT_FALSE(zarnoth_commands::ParseReplay(c.text, file, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos)
            << "expected '" << c.fault << "' in: " << error;
    }

    // Through the command line: one line naming the file and the fault, exit status 1.
    nlohmann::json result;
    std::string err;
    EXPECT_EQ(Replay(Write("v2.replay", with("\"version\":1", "\"version\":2", key)), result, err),
              1);
    EXPECT_NE(err.find("v2.replay' is unreadable: replay version 2 is not supported"),
              std::string::npos)
        << err;
    // An unknown map is well-formed as a replay, so it is refused later, when the arguments are
    // parsed, and with another message than an unreadable file.
    EXPECT_EQ(Replay(Write("map.replay", with("Desert", "Atlantis", key)), result, err), 1);
    EXPECT_NE(err.find("holds arguments this game does not take"), std::string::npos) << err;
    EXPECT_EQ(Replay((dir / "missing.replay").string(), result, err), 1);
    EXPECT_NE(err.find("cannot read the replay"), std::string::npos) << err;

    // A replay cannot carry a player's saves, so a recording needs the army given.
    std::ostringstream o, e;
    // Status 2, as this is a fault of the command line and not of a replay file, which gives 1.
    EXPECT_EQ(RunBattleCommand("battle",
                               {"--map", "Desert", "--enemy", "fox", "--use-saves", "--data-dir",
                                dir.string(), "--record", (dir / "x.replay").string()},
                               o, e),
              2);
    EXPECT_NE(e.str().find("--record needs the army on the command line"), std::string::npos)
        << e.str();
}

}  // namespace
