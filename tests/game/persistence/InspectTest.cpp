/*
 * Runs the inspect command in-process on saved files and checks its exit code, its JSON on the
 * output stream and its message on the error stream. Some inputs are stored reference files,
 * others are written by the test just before. Readable files must give 0 and one JSON document,
 * unreadable ones 1 and a single line of error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "InspectCommand.h"
#include "PersistenceTestSupport.h"
#include "engine/platform/DataFolder.h"
#include "persistence/PersistenData.h"
#include "persistence/SaveFormat.h"

namespace persistence_test {
namespace {

using namespace zarnoth;
using Json = nlohmann::json;

using Inspect = PersistenceTest;

struct Outcome {
    int code;
    std::string out, err;
};

// Both streams are caught in strings, so a test can also assert that one of them stayed empty.
Outcome Inspected(const std::filesystem::path& path) {
    std::ostringstream out, err;
    const int code = RunInspect(path.string(), out, err);
    return {code, out.str(), err.str()};
}

TEST_F(Inspect, PrintsEveryMemberOfEachKind) {
    const Outcome settings = Inspected(DataDir() / "settings_army.zsv");
    ASSERT_EQ(settings.code, 0) << settings.err;
    const Json s = Json::parse(settings.out);
    EXPECT_EQ(s["record"], "SavedSettings");
    // Counts the members, so adding one to the settings means raising this number.
    EXPECT_EQ(s["members"].size(), 8u);
    EXPECT_EQ(s["members"]["musicVolume"], 0.75);
    EXPECT_EQ(s["members"]["deployedArmy"][1]["animal"]["headID"], 12);
    EXPECT_EQ(s["members"]["deployedArmy"][0]["posZ"], 2.25);

    const Outcome level = Inspected(DataDir() / "level_waves.zrn");
    ASSERT_EQ(level.code, 0) << level.err;
    const Json l = Json::parse(level.out);
    EXPECT_EQ(l["record"], "SandboxLevelData");
    // The largest unsigned 64-bit value, which would come out changed if it passed through a
    // signed number or a double.
    EXPECT_EQ(l["members"]["ownerID"], 18446744073709551615ull);
    EXPECT_EQ(l["members"]["map"], 15);
    // Enum values are printed as their numbers, not as names.
    EXPECT_EQ(l["members"]["ondate"][0]["enemyDeployment"], 3);
}

TEST_F(Inspect, TellsWhetherTheDigestHolds) {
    const Outcome reference = Inspected(DataDir() / "gamedata_shared.zsv");
    // A digest that does not match is not a failure: the command still ends with 0, prints the
    // members and reports the mismatch in digestValid.
    ASSERT_EQ(reference.code, 0);
    const Json r = Json::parse(reference.out);
    EXPECT_EQ(r["members"]["SP"], 250);
    EXPECT_EQ(r["members"]["packedAnimalList"], "5.5.1/5.12.2");
    EXPECT_EQ(r["digestValid"], false);
    // The packed list splits at the slash, so 5.5.1/5.12.2 gives two owned animals.
    EXPECT_EQ(r["ownedAnimals"].size(), 2u);

    PersistenData::records().gameData.emplace();
    PersistenData::records().settings.emplace();
    PersistenData::records().myAnimals = {AnimalInfoData(3, 4, 2)};
    // Saving through the game itself writes a digest that the command must accept as valid.
    ASSERT_TRUE(PersistenData::SaveData());
    const Outcome ours = Inspected(PersistenData::persistentPath() / "gamedata_.zsv");
    const Json o = Json::parse(ours.out);
    EXPECT_EQ(o["digestValid"], true);
    // One save of a fresh record already reads 2 here.
    EXPECT_EQ(o["members"]["savesPerformeds"], 2);
    EXPECT_EQ(o["ownedAnimals"][0]["count"], 2);
}

TEST_F(Inspect, NeverPrintsAStoredPassword) {
    SavedSettings settings;
    settings.onlinePassworld = "hunter2";
    const auto bytes = SaveFormat::Encode(settings);
    const auto path = engine::DataFolder::Path() / "settings_pw.zsv";
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before it is inspected.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const Outcome o = Inspected(path);
    ASSERT_EQ(o.code, 0) << o.err;
    // Searches the whole raw output, so the password showing up under any other member would fail
    // too.
    EXPECT_EQ(o.out.find("hunter2"), std::string::npos);
    EXPECT_EQ(Json::parse(o.out)["members"]["onlinePassworld"], "(hidden)");
}

TEST_F(Inspect, UnreadableFilesGetOneLineOnStderr) {
    const std::filesystem::path truncated = dataDir / "truncated.zsv";
    std::vector<std::uint8_t> bytes = ReadBytes(DataDir() / "settings_army.zsv");
    bytes.resize(bytes.size() / 2);
    WriteBytes(truncated, bytes);
    // Four ways to be unreadable: cut in half, absent, not a save file, and a folder in place of a
    // file.
    const std::filesystem::path paths[] = {truncated, dataDir / "missing.zsv",
                                           DataDir() / "animal_info.bin", dataDir};
    for (const auto& path : paths) {
        const Outcome run = Inspected(path);
        EXPECT_EQ(run.code, 1) << path;
        EXPECT_TRUE(run.out.empty());
        // Exactly one line break, and the path must be in that line, so a run over many files
        // tells which one failed.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(path.string()), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace persistence_test
