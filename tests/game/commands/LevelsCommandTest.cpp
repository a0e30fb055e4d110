// `zarnoth levels import/list` and `zarnoth simulate --level` on a data folder of the test.

#include "LevelsCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BattleCommand.h"
#include "persistence/SaveFormat.h"

namespace {

namespace fs = std::filesystem;
using zarnoth::Animal;
using zarnoth::animalName;
using zarnoth::ArmyPlaceType;
using zarnoth::Ondata;
using zarnoth::PlacerStateType;
using zarnoth::SandboxLevelData;

Animal Pure(animalName species) {
    return {static_cast<int>(species), static_cast<int>(species)};
}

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
    const nlohmann::json expected = {
        {"name", "Coop"}, {"author", "friend"}, {"date", "05/01/2025"}, {"map", "cubes"},
        {"waves", 3},     {"units", 8},         {"uploaded", false},    {"file", added.string()}};
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(levels[0][key], value) << key;
    // The species' lives over 350: three pure chickens of (50 + 30) / 2 and five elephants
    // with a dragon's head of 280 + 140 make 2220, so 6.
    EXPECT_EQ(levels[0]["reward"], 6);
    EXPECT_NE(list.err.find("refused " + (dir / "data" / "custom_levels" / "junk.zrn").string()),
              std::string::npos)
        << list.err;

    // The same name again, with other waves: refused, the level there stays.
    SandboxLevelData changed = level;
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
    bad.ondate[0].enemyAnimals[0].bodyID = 70;
    const fs::path file = Write("bad.zrn", zarnoth::SaveFormat::Encode(bad));
    const Outcome refused = Levels({"import", file.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(file.string() + ": wave 1, unit 1: body 70 is not a species"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "custom_levels" / "friend_Coop.zrn"));

    EXPECT_EQ(Levels({}).status, 2);
    EXPECT_EQ(Levels({"import"}).status, 2);
    EXPECT_EQ(Levels({"export"}).status, 2);
    EXPECT_EQ(Levels({"--help"}).status, 0);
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
    EXPECT_TRUE(refused.out.empty() && tooNew.out.empty() && both.out.empty());
}

}  // namespace
