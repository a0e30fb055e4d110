// `zarnoth levels import/list` and `zarnoth simulate --level` on a data folder of the test.

#include "LevelsCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BattleCommand.h"
#include "engine/platform/DataFolderLock.h"
#include "persistence/SaveFormat.h"

namespace {

namespace fs = std::filesystem;
using zarnoth::Animal;
using zarnoth::animalName;
using zarnoth::ArmyPlaceType;
using zarnoth::Ondata;
using zarnoth::PlacerStateType;
using zarnoth::SandboxLevelData;

// The same species goes into both ids, so the animal is no fusion; `fused` in the first test names
// two.
Animal Pure(animalName species) {
    return {static_cast<int>(species), static_cast<int>(species)};
}

// A valid level for the tests to alter, so that a refusal can be traced to what they changed. Its
// two waves hold 1 + 2 = 3 chickens, and its author and name decide where an import puts it:
// friend_Coop.zrn.
SandboxLevelData ChickenLevel() {
    const Ondata one{{Pure(animalName::chicken)}, ArmyPlaceType::row};
    const Ondata two{{Pure(animalName::chicken), Pure(animalName::chicken)}, ArmyPlaceType::circle};
    return SandboxLevelData("friend", 0, "Coop", "05/01/2025", PlacerStateType::cubes, 3,
                            {one, two});
}

struct Outcome {
    int status = 0;
    std::string out, err;
};

class LevelsCommand : public ::testing::Test {
  protected:
    // The process id and the test's name keep runs side by side out of each other's folders, and
    // the removal clears what a broken-off run with the same id may have left. `data` is not
    // created here, so the first import into it has to make the folder itself.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zarnoth-levels-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "shared");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const fs::path file = dir / "shared" / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Appends the test's own data folder, so that a run does not fall back to another one. Even an
    // empty argument list therefore reaches the command as a --data-dir with no subcommand; a test
    // that needs a different folder has to call RunLevelsCommand itself.
    Outcome Levels(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        std::ostringstream out, err;
        Outcome run;
        run.status = zarnoth_commands::RunLevelsCommand(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    static Outcome Simulate(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        Outcome run;
        run.status = zarnoth_commands::RunBattleCommand("simulate", args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    fs::path dir;
};

TEST_F(LevelsCommand, AnImportedLevelIsListedAndAClashIsRefused) {
    SandboxLevelData level = ChickenLevel();
    const Animal fused{static_cast<int>(animalName::elephant),
                       static_cast<int>(animalName::dragon)};
    // A third wave of five fused units, which gives the 3 waves and the 1 + 2 + 5 = 8 units
    // expected from the list.
    level.ondate.push_back(Ondata{std::vector<Animal>(5, fused), ArmyPlaceType::spear});
    const fs::path file = Write("coop.zrn", zarnoth::SaveFormat::Encode(level));
    const Outcome imported = Levels({"import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const fs::path added = dir / "data" / "custom_levels" / "friend_Coop.zrn";
    EXPECT_NE(imported.out.find(added.string()), std::string::npos) << imported.out;
    EXPECT_EQ(Bytes(added), Bytes(file));

    // Something that is not a level beside it: listed as refused on stderr only.
    Write("junk.zrn", {1, 2, 3});
    fs::copy_file(dir / "shared" / "junk.zrn", dir / "data" / "custom_levels" / "junk.zrn");
    const Outcome list = Levels({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    const nlohmann::json levels = nlohmann::json::parse(list.out, nullptr, false);
    ASSERT_TRUE(levels.is_array()) << list.out;
    ASSERT_EQ(levels.size(), 1u);
    // A list of pairs that all begin with a string becomes a JSON object, so the loop below can
    // walk it by key. It compares just these members; others in the entry, such as the reward, do
    // not disturb it.
    const nlohmann::json expected = {
        {"name", "Coop"}, {"author", "friend"}, {"date", "05/01/2025"}, {"map", "cubes"},
        {"waves", 3},     {"units", 8},         {"uploaded", false},    {"file", added.string()}};
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(levels[0][key], value) << key;
    // The species' lives over 350: three pure chickens of (31 + 23) / 2 and five elephants
    // with a dragon's head of 778 + 45 make 4196, so 11.
    EXPECT_EQ(levels[0]["reward"], 11);
    EXPECT_NE(list.err.find("refused " + (dir / "data" / "custom_levels" / "junk.zrn").string()),
              std::string::npos)
        << list.err;

    // The same name again, with other waves: refused, the level there stays.
    SandboxLevelData changed = level;
    // Dropping the last wave changes the content but keeps author and name, so the import aims at
    // the same friend_Coop.zrn.
    changed.ondate.pop_back();
    const fs::path second = Write("coop2.zrn", zarnoth::SaveFormat::Encode(changed));
    const std::string before = Bytes(added);
    const Outcome clash = Levels({"import", second.string()});
    EXPECT_EQ(clash.status, 1);
    EXPECT_NE(clash.err.find("a level named \"Coop\" is already there"), std::string::npos)
        << clash.err;
    EXPECT_EQ(Bytes(added), before);
}

TEST_F(LevelsCommand, ABadFileIsRefusedWithItsReasonAndBadArgumentsExitTwo) {
    SandboxLevelData bad = ChickenLevel();
    // Encode writes the bad id without objecting, so the refusal comes from the import. The
    // message counts from one: indices 0 and 0 here are "wave 1, unit 1" there.
    bad.ondate[0].enemyAnimals[0].bodyID = 70;
    const fs::path file = Write("bad.zrn", zarnoth::SaveFormat::Encode(bad));
    const Outcome refused = Levels({"import", file.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(file.string() + ": wave 1, unit 1: body 70 is not a species"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "custom_levels" / "friend_Coop.zrn"));

    // Status 2 is for a command line that cannot be used, where a refused level gives 1. The first
    // call still carries the data folder that Levels appends, so what it lacks is the subcommand.
    EXPECT_EQ(Levels({}).status, 2);
    EXPECT_EQ(Levels({"import"}).status, 2);
    EXPECT_EQ(Levels({"export"}).status, 2);
    EXPECT_EQ(Levels({"--help"}).status, 0);
}

// Imports started at the same moment in processes of their own, one per file: their exit
// statuses in order.
std::vector<int> ImportAtOnce(const std::vector<fs::path>& files, const fs::path& dataDir) {
    // The pipe is a starting gate and no byte is sent through it. A read blocks while a write end
    // is open anywhere, so each child first closes its own copy and then waits; when the parent
    // closes the last one, the reads return 0 and the imports start together.
    int gate[2];
    EXPECT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (const fs::path& file : files) {
        // The child must leave through _exit: returning would run the rest of the tests a second
        // time in the copy, and a plain exit would flush output buffers inherited from the parent.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            [[maybe_unused]] const ssize_t n = ::read(gate[0], &c, 1);
            std::ostringstream out, err;
            ::_exit(zarnoth_commands::RunLevelsCommand(
                {"import", file.string(), "--data-dir", dataDir.string()}, out, err));
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // every child goes at once
    std::vector<int> statuses;
    // Waiting in the order of the forks keeps statuses[i] with files[i], whichever child finishes
    // first.
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

TEST_F(LevelsCommand, ImportsAtTheSameTimeEachLandAsThemselves) {
    std::vector<fs::path> files, rivals;
    for (int i = 0; i < 20; ++i) {
        SandboxLevelData level = ChickenLevel();
        level.levelName = "Coop " + std::to_string(i);
        // Gives 1 to 5 waves, so neighbouring files differ in length: i = 0 cuts the level to its
        // first wave, i = 1 keeps both, and i = 7 makes 3 by adding a copy of the first.
        level.ondate.resize(static_cast<std::size_t>(i % 5 + 1), level.ondate[0]);
        files.push_back(
            Write("coop" + std::to_string(i) + ".zrn", zarnoth::SaveFormat::Encode(level)));
        // Twenty different levels of one name: one of them gets it.
        level.levelName = "Rival";
        // The wave count repeats after 5 and the music after 6, so the pair repeats after 30 and
        // the twenty rivals all differ: i = 0 and i = 5 both have one wave, but music 0 and 5.
        // Without that the winner's bytes could not tell whose file it is.
        level.music_index = i % 6;
        rivals.push_back(
            Write("rival" + std::to_string(i) + ".zrn", zarnoth::SaveFormat::Encode(level)));
    }
    EXPECT_EQ(ImportAtOnce(files, dir / "data"), std::vector<int>(20, 0));
    const fs::path levels = dir / "data" / "custom_levels";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Bytes(levels / ("friend_Coop " + std::to_string(i) + ".zrn")), Bytes(files[i]))
            << i;

    const std::vector<int> statuses = ImportAtOnce(rivals, dir / "data");
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), 1);
    // The losers report the name clash, not the status 2 of a folder in use, so imports that meet
    // take turns instead of turning each other away.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), 19);
    const auto won = std::find(statuses.begin(), statuses.end(), 0);
    ASSERT_NE(won, statuses.end());
    // The winner's position picks its source file; equal bytes show that no loser wrote over it.
    EXPECT_EQ(Bytes(levels / "friend_Rival.zrn"), Bytes(rivals[won - statuses.begin()]));
    // The list holds every one of them, and nothing else is left in the folder.
    const Outcome list = Levels({"list"});
    EXPECT_EQ(nlohmann::json::parse(list.out, nullptr, false).size(), 21u) << list.err;
    EXPECT_TRUE(list.err.empty()) << list.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(levels), fs::directory_iterator()), 21);
}

TEST_F(LevelsCommand, AnUnusableFolderOrAGameThereStopsTheImportAndNothingLandsElsewhere) {
    const fs::path file = Write("coop.zrn", zarnoth::SaveFormat::Encode(ChickenLevel()));
    std::ofstream(dir / "a-file") << "x";
    // Run from a folder of the test, to see that nothing lands in the working directory.
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it has to be put back before TearDown
    // removes the folder under it. An empty folder name taken as a relative path would put
    // custom_levels right here.
    fs::current_path(dir / "shared");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"import", file.string(), "--data-dir", (dir / "a-file").string()},
         2,
         "cannot use the data folder " + (dir / "a-file").string()},
        {{"import", file.string(), "--data-dir", ""}, 2, "--data-dir: the folder's name is empty"},
        {{"list", "--data-dir", ""}, 2, "--data-dir: the folder's name is empty"},
        {{"list", "--data-dir", (dir / "a-file").string()},
         2,
         "cannot create the data folder " + (dir / "a-file").string()},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(zarnoth_commands::RunLevelsCommand(c.args, out, err), c.status) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dir / "shared" / "custom_levels"));
    }
    fs::current_path(before);

    // While a game holds the folder an import waits for nothing and writes nothing; the list
    // only reads and goes ahead.
    engine::DataFolderLock game;
    std::string message;
    // Held means that `game` got the lock, not that somebody else has it. The import below runs in
    // this same process and is refused all the same, which is why the message carries this
    // process's own id.
    ASSERT_EQ(game.Acquire(dir / "data", message), engine::DataFolderLock::Outcome::Held);
    const Outcome refused = Levels({"import", file.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("is in use by another Zarnoth (process " +
                               std::to_string(::getpid()) + ")"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Levels({"list"}).status, 0);
    game.Release();
    EXPECT_EQ(Levels({"import", file.string()}).status, 0);
}

TEST_F(LevelsCommand, ALevelForANewerGameIsRefusedAtImport) {
    SandboxLevelData level = ChickenLevel();
    // The largest 32-bit signed value, so the game's own version cannot grow past it and turn the
    // test around.
    level.gameVersionNeeded = 2147483647;
    const fs::path file = Write("future.zrn", zarnoth::SaveFormat::Encode(level));
    const Outcome refused = Levels({"import", file.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(file.string() +
                               ": the level needs game version 2147483647; this game is version"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "custom_levels" / "friend_Coop.zrn"));
}

TEST_F(LevelsCommand, SimulateLevelPlaysTheLevelsWavesToAResult) {
    const fs::path file = Write("coop.zrn", zarnoth::SaveFormat::Encode(ChickenLevel()));
    const Outcome run = Simulate({"--level", file.string(), "--ally", "dragon*3", "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json r = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(r.is_object()) << run.out;
    EXPECT_EQ(r["winner"], "ally");
    EXPECT_EQ(r["wavesFought"], 2);
    EXPECT_EQ(r["kills"]["ally"], 3);

    // The level brings the map and the waves; a level that cannot be played is refused.
    const Outcome both = Simulate({"--level", file.string(), "--ally", "fox", "--map", "desert"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--level brings its own map and waves"), std::string::npos) << both.err;
    SandboxLevelData loud = ChickenLevel();
    loud.music_index = 500;
    const fs::path bad = Write("loud.zrn", zarnoth::SaveFormat::Encode(loud));
    const Outcome refused = Simulate({"--level", bad.string(), "--ally", "fox"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("music 500 is not a track"), std::string::npos) << refused.err;
    SandboxLevelData newer = ChickenLevel();
    newer.gameVersionNeeded = 5;
    const Outcome tooNew =
        Simulate({"--level", Write("new.zrn", zarnoth::SaveFormat::Encode(newer)).string(),
                  "--ally", "fox"});
    EXPECT_EQ(tooNew.status, 2);
    EXPECT_NE(tooNew.err.find("needs game version 5"), std::string::npos) << tooNew.err;
    // The refusals leave stdout empty, so a caller that reads the JSON result from there gets
    // nothing to misread.
    EXPECT_TRUE(refused.out.empty() && tooNew.out.empty() && both.out.empty());
}

}  // namespace
