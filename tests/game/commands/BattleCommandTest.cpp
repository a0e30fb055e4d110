/*
 * Tests the battle command from its argument grammar to complete fights and the saves they leave
 * behind. Army and map texts go straight to the parsers, while the rest calls RunBattleCommand in
 * process and reads its status, its JSON on the output stream and its messages on the error
 * stream. Status 0 means the battle ran, 2 that it was refused beforehand, and 1 that a save
 * failed during the run. The data folder tests give each test its own directory and often run the
 * command twice, the first run creating the saves that the second meets.
 */
#include "BattleCommand.h"
#include "BattleOptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DataFolderLock.h"
#include "persistence/SaveFormat.h"

namespace {

using zarnoth::Animal;
using zarnoth::animalName;
using zarnoth_commands::ParseArmy;
using zarnoth_commands::RunBattleCommand;

// The body comes first, as in the text form "body/head".
Animal Pair(animalName body, animalName head) {
    return {static_cast<int>(body), static_cast<int>(head)};
}

TEST(BattleArmyGrammar, ReadsEntriesCountsAndPureShorthand) {
    struct Case {
        const char* text;
        std::vector<Animal> expected;
    };
    const Animal fox = Pair(animalName::fox, animalName::fox);
    const Animal deerSnake = Pair(animalName::deer, animalName::snake);
    // A name without a slash stands for both body and head, a count repeats the pair in place, and
    // order is kept. Letter case and spaces around names, slashes, stars and commas make no
    // difference.
    const Case cases[] = {
        {"fox/fox*3,deer/snake", {fox, fox, fox, deerSnake}},
        {" Fox / FOX * 2 , deer/Snake ", {fox, fox, deerSnake}},
        {"fox", {fox}},
        {"barnowl/kangoroo*1", {Pair(animalName::barnOwl, animalName::kangoroo)}},
        {"shark/deer", {Pair(animalName::shark, animalName::deer)}},
    };
    for (const Case& c : cases) {
        // Army and error are new for each case, so nothing carries over from the one before.
        std::vector<Animal> army;
        std::string error;
        EXPECT_TRUE(ParseArmy(c.text, army, error)) << c.text << ": " << error;
        EXPECT_EQ(army, c.expected) << c.text;
    }
}

TEST(BattleArmyGrammar, RefusesMalformedArmiesWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // An entry is split at its first slash, which is why "fox/fox/fox" reports the head 'fox/fox'.
    // The unit limit holds for the army as a whole: 1500 and 501 are each allowed, but their sum
    // of 2001 is not.
    const Case cases[] = {
        {"", "empty army"},
        {"   ", "empty army"},
        {"foz/fox", "unknown species 'foz'"},
        {"fox/unknown", "unknown species 'unknown'"},
        {"fox/", "unknown species ''"},
        {"fox/fox/fox", "unknown species 'fox/fox'"},
        {"fox,,deer", "empty entry"},
        {"fox,", "empty entry"},
        {"fox/fox*0", "bad count '0'"},
        {"fox/fox*-2", "bad count '-2'"},
        {"fox/fox*x", "bad count 'x'"},
        {"fox/fox*", "bad count ''"},
        {"fox/fox*99999999999", "bad count"},
        {"fox*1500,deer*501", "more than 2000 units, the most a side can field"},
        {"fox*2001", "more than 2000 units"},
    };
    for (const Case& c : cases) {
        std::vector<Animal> army;
        std::string error;
        EXPECT_FALSE(ParseArmy(c.text, army, error)) << c.text;
        // Looks for the reason as a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(BattleArmyGrammar, MapsGoBySceneOrMapNameInAnyCase) {
    using zarnoth::PlacerStateType;
    // The forest map answers to two spellings, "forest" and "forrest", and both give the same enum
    // value.
    const std::pair<const char*, PlacerStateType> known[] = {
        {"desert", PlacerStateType::desert},
        {"Forest", PlacerStateType::forrest},
        {"FORREST", PlacerStateType::forrest},
        {"zarnotharena", PlacerStateType::ZarnothArena},
        {"PlanetCramo", PlacerStateType::planetCramo},
    };
    for (const auto& [name, map] : known) {
        PlacerStateType out{};
        EXPECT_TRUE(zarnoth_commands::ParseMap(name, out)) << name;
        EXPECT_EQ(out, map) << name;
    }
    PlacerStateType out{};
    EXPECT_FALSE(zarnoth_commands::ParseMap("atlantis", out));
    EXPECT_FALSE(zarnoth_commands::ParseMap("", out));
}

// Arguments that must stop the command before any battle, with status 2.
TEST(BattleCommandArguments, BadArgumentsExitWithStatusTwoAndAMessage) {
    // Cases run as simulate unless a third value names another command, which is needed for
    // options checked under battle.
    struct Case {
        std::vector<std::string> args;
        const char* message;
        const char* command = "simulate";
    };
    // Each message is a fragment that must appear in the error text. Waves are counted from 1
    // there. Among the numbers, 1e400 is too large for a double, 0.5 lies below the minimum of 1,
    // and "3s" has text after its number.
    const Case cases[] = {
        {{"--map", "atlantis", "--ally", "fox", "--enemy", "deer"}, "unknown map 'atlantis'"},
        {{"--map", "desert", "--ally", "foz", "--enemy", "deer"}, "unknown species 'foz'"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer*0"}, "wave 1"},
        {{"--map", "desert", "--ally", "fox"}, "--enemy"},
        {{"--map", "desert", "--ally", "", "--enemy", "deer"}, "empty army"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--formation", "blob"},
         "unknown formation 'blob'"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--formation", "row",
          "--formation", "circle"},
         "more formations"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--spawn", "left"}, "--spawn"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--seed", "-1"}, "--seed"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--language", "klingon"},
         "--language"},
        // A simulation has no window to take a picture of.
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--screenshot", "x.png"},
         "--screenshot"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--screenshot-at", "soon"},
         "neither 'end' nor a number",
         "battle"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--screenshot-at", "1e9"},
         "neither 'end' nor a number",
         "battle"},
        // Numbers no comparison can place, and those past the range.
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--max-seconds", "nan"},
         "'nan' is not a number from 1 to 86400"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--max-seconds", "-nan"},
         "--max-seconds"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--max-seconds", "inf"},
         "'inf' is not a number"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--max-seconds", "1e400"},
         "--max-seconds"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--max-seconds", "0.5"},
         "--max-seconds"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--max-seconds", "3s"},
         "--max-seconds"},
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--quality", "3"},
         "--quality",
         "battle"},
        // An empty folder name would be the working directory.
        {{"--map", "desert", "--ally", "fox", "--enemy", "deer", "--data-dir", ""},
         "--data-dir: the folder's name is empty"},
        {{"--replay", "r.json", "--data-dir", ""}, "--data-dir: the folder's name is empty"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunBattleCommand(c.command, c.args, out, err), 2) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos)
            << c.message << " not in: " << err.str();
        // Output must stay empty on refusal, so a caller reading the JSON never gets half a
        // result.
        EXPECT_TRUE(out.str().empty()) << out.str();
    }
}

// Runs a simulation that is expected to succeed and returns its report. Parsing is told not to
// throw, so broken output comes back as a discarded value; callers therefore assert is_object
// before reading fields.
nlohmann::json Simulate(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBattleCommand("simulate", args, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

TEST(BattleSimulation, AStrongArmyBeatsTwoWavesAndReportsTheBattle) {
    // Each --enemy adds a wave. One chicken and then two make the three kills expected below.
    const nlohmann::json r =
        Simulate({"--map", "cubes", "--ally", "dragon/dragon*3", "--enemy", "chicken/chicken",
                  "--enemy", "chicken/chicken*2", "--formation", "row", "--seed", "7"});
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["winner"], "ally");
    EXPECT_EQ(r["wavesFought"], 2);
    EXPECT_EQ(r["kills"]["ally"], 3);
    EXPECT_TRUE(r["survivors"]["enemy"].empty());
    // The enemy's kills are the dragons lost, so the survivors must be the rest of the three. The
    // sum holds however many fell, and the test does not depend on a flawless win.
    const int allyLost = r["kills"]["enemy"];
    ASSERT_EQ(r["survivors"]["ally"].size(), static_cast<std::size_t>(3 - allyLost));
    for (const nlohmann::json& unit : r["survivors"]["ally"]) {
        EXPECT_EQ(unit["body"], "dragon");
        EXPECT_EQ(unit["head"], "dragon");
        EXPECT_GT(unit["life"].get<int>(), 0);
    }
    EXPECT_GT(r["gameSeconds"].get<double>(), 0);
    // A generous upper bound on the length of the fight, not an expected duration.
    EXPECT_LT(r["gameSeconds"].get<double>(), 600);
    EXPECT_GE(r["wallSeconds"].get<double>(), 0);
    EXPECT_GE(r["cpuSeconds"].get<double>(), 0);
    EXPECT_GT(r["speed"].get<double>(), 0);
}

TEST(BattleSimulation, TheSameSeedGivesTheSameBattle) {
    // The stronger side is the enemy here, so the report is also checked for a lost battle with no
    // ally left.
    const std::vector<std::string> args = {"--map",   "ring",
                                           "--ally",  "chicken/chicken*3",
                                           "--enemy", "dragon/dragon*3",
                                           "--spawn", "inverted",
                                           "--seed",  "42"};
    nlohmann::json first = Simulate(args);
    nlohmann::json second = Simulate(args);
    ASSERT_TRUE(first.is_object());
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(first["winner"], "enemy");
    EXPECT_TRUE(first["survivors"]["ally"].empty());
    // These three fields depend on how fast the machine ran and differ between equal battles. What
    // remains, game time included, must match exactly.
    for (nlohmann::json* r : {&first, &second}) {
        r->erase("wallSeconds");
        r->erase("cpuSeconds");
        r->erase("speed");
    }
    EXPECT_EQ(first, second);
}

TEST(BattleSimulation, AFightPastTheCapEndsAsATimeout) {
    // The cap counts game seconds, and two seconds are too few for these armies to finish. The
    // tolerance below leaves room for the fight to stop at the end of a step.
    const nlohmann::json r = Simulate({"--map", "desert", "--ally", "fox/fox*2", "--enemy",
                                       "deer/deer*2", "--seed", "3", "--max-seconds", "2"});
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["winner"], "timeout");
    EXPECT_NEAR(r["gameSeconds"].get<double>(), 2.0, 0.1);
}

// A data folder of this test, removed at its end.
class BattleDataFolder : public ::testing::Test {
  protected:
    // The process number and test name make the path unique among tests running side by side. The
    // folder is removed but not created, so the first run of a test starts without one.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zarnoth-battle-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Reads a save as raw bytes for exact comparison. A missing file gives an empty string, so a
    // test should first make sure that the save exists.
    std::string Bytes(const char* name) const {
        std::ifstream in(dir / "saves" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs a simulation in the test's folder with a fixed seed and a cap of three game seconds.
    // Both texts are overwritten on each call, so a check on them refers to the latest run.
    int Run(const std::vector<std::string>& args, std::string& out, std::string& err) const {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", dir.string(), "--seed", "5", "--max-seconds", "3"});
        std::ostringstream o, e;
        const int status = RunBattleCommand("simulate", all, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
    std::filesystem::path dir;
};

TEST_F(BattleDataFolder, APlayersSavesAreNeverReplacedButCanBeFoughtWith) {
    std::string out, err;
    ASSERT_EQ(Run({"--map", "desert", "--ally", "fox*2", "--enemy", "deer"}, out, err), 0) << err;
    const std::string settings = Bytes("settings_.zsv");
    const std::string progress = Bytes("gamedata_.zsv");
    // Shows that the first run left saves in the folder; without them the refusals below would
    // have no cause.
    ASSERT_FALSE(settings.empty());

    // Now the folder holds saves: a run with its own army is refused and changes nothing.
    for (const char* command : {"simulate", "battle"}) {
        // Calls the command directly because Run always simulates, and the refusal has to hold for
        // battle as well.
        std::ostringstream o, e;
        EXPECT_EQ(RunBattleCommand(command,
                                   {"--map", "desert", "--ally", "dragon*9", "--enemy", "deer",
                                    "--data-dir", dir.string()},
                                   o, e),
                  2);
        EXPECT_NE(e.str().find("holds a player's saves"), std::string::npos) << e.str();
        EXPECT_NE(e.str().find("--use-saves"), std::string::npos) << e.str();
    }
    // Compares bytes, so even rewriting the saves with new content after the refusal would fail.
    EXPECT_EQ(Bytes("settings_.zsv"), settings);
    EXPECT_EQ(Bytes("gamedata_.zsv"), progress);
    EXPECT_NE(Run({"--map", "desert", "--use-saves", "--ally", "fox", "--enemy", "deer"}, out, err),
              0);
    EXPECT_NE(err.find("--ally cannot be given"), std::string::npos) << err;

    // With --use-saves the saved army of two foxes fights, and the game saves as it does.
    ASSERT_EQ(Run({"--map", "desert", "--use-saves", "--enemy", "chicken"}, out, err), 0) << err;
    const nlohmann::json r = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(r.is_object()) << out;
    // Each of the two foxes either fell to the enemy or survived, so the sum is 2 whoever wins and
    // also if the cap ends the fight.
    EXPECT_EQ(r["kills"]["enemy"].get<int>() + static_cast<int>(r["survivors"]["ally"].size()), 2);
    for (const nlohmann::json& unit : r["survivors"]["ally"]) EXPECT_EQ(unit["body"], "fox");
    // Decoded from the bytes read before the --use-saves run, while saved below comes from the
    // file as it is now.
    const zarnoth::GameData after = zarnoth::SaveFormat::DecodeGameData(
        std::vector<std::uint8_t>(progress.begin(), progress.end()));
    const std::string now = Bytes("gamedata_.zsv");
    const zarnoth::GameData saved =
        zarnoth::SaveFormat::DecodeGameData(std::vector<std::uint8_t>(now.begin(), now.end()));
    // The save counter must have risen, which proves that the run wrote the file, yet the player's
    // list of animals must be the same.
    EXPECT_GT(saved.savesPerformeds, after.savesPerformeds);
    EXPECT_EQ(saved.packedAnimalList, after.packedAnimalList);

    // A folder without saves has none to fight with.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(Run({"--map", "desert", "--use-saves", "--enemy", "deer"}, out, err), 2);
    EXPECT_NE(err.find("holds no saves"), std::string::npos) << err;
}

TEST_F(BattleDataFolder, AFolderThatIsAFileIsRefusedByNameAndNothingIsWrittenElsewhere) {
    // Puts a regular file where the folder should be, so no directory can be made at that path.
    std::ofstream(dir.string()) << "a file";
    std::string out, err;
    EXPECT_EQ(Run({"--map", "desert", "--ally", "fox", "--enemy", "deer"}, out, err), 2);
    EXPECT_NE(err.find("cannot use the data folder " + dir.string()), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << out;
    // A relative path, so it looks in the working directory, where a fallback from the unusable
    // folder would show up.
    EXPECT_FALSE(std::filesystem::exists("saves"));
    std::filesystem::remove(dir);
}

// While a game holds the folder, a run there is refused and the game's saves stay as they
// are; once it is gone, the run goes ahead.
TEST_F(BattleDataFolder, ARunInAFolderAGameHoldsIsRefusedAndLosesNothing) {
    std::string out, err;
    ASSERT_EQ(Run({"--map", "desert", "--ally", "fox*2", "--enemy", "deer"}, out, err), 0) << err;
    const std::string progress = Bytes("gamedata_.zsv");
    {
        // The lock lives in this inner block and is given up at its end, which is what lets the
        // last run succeed.
        engine::DataFolderLock game;
        std::string message;
        ASSERT_EQ(game.Acquire(dir, message), engine::DataFolderLock::Outcome::Held) << message;
        // Runs in the same process as the lock's holder and must still be refused. That is also
        // why the message is expected to carry this test's own process number.
        EXPECT_EQ(Run({"--map", "desert", "--use-saves", "--enemy", "chicken"}, out, err), 2);
        EXPECT_NE(
            err.find("the data folder " + dir.string() + " is in use by another Zarnoth (process " +
                     std::to_string(::getpid()) + ")"),
            std::string::npos)
            << err;
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_EQ(Bytes("gamedata_.zsv"), progress);
    }
    ASSERT_EQ(Run({"--map", "desert", "--use-saves", "--enemy", "chicken"}, out, err), 0) << err;
    // The bytes must differ now, showing that the run after the lock was released did save.
    EXPECT_NE(Bytes("gamedata_.zsv"), progress);
}

TEST_F(BattleDataFolder, ASaveThatFailsDuringTheRunMakesTheExitStatusOne) {
    std::string out, err;
    ASSERT_EQ(Run({"--map", "desert", "--ally", "dragon*3", "--enemy", "chicken"}, out, err), 0)
        << err;
    const std::string settings = Bytes("settings_.zsv");
    const std::string progress = Bytes("gamedata_.zsv");
    // Nothing can be put in place of the pair's journal any more: every save of the run fails.
    std::filesystem::remove(dir / "saves" / "save_pair.txt");
    // A directory with something inside takes the journal's name. A file cannot be renamed over
    // it, and it cannot be removed as an empty directory could.
    std::filesystem::create_directories(dir / "saves" / "save_pair.txt" / "in-the-way");
    // Status 1 and not 2, because the battle itself was fought: the report is still printed below,
    // and only the saving failed.
    EXPECT_EQ(Run({"--map", "desert", "--use-saves", "--enemy", "chicken"}, out, err), 1);
    EXPECT_NE(err.find("failed during the run"), std::string::npos) << err;
    EXPECT_TRUE(nlohmann::json::parse(out, nullptr, false).is_object()) << out;
    // Both saves must keep their old bytes, so a failed pair never leaves one file new and the
    // other old.
    EXPECT_EQ(Bytes("settings_.zsv"), settings);
    EXPECT_EQ(Bytes("gamedata_.zsv"), progress);
}

}  // namespace
