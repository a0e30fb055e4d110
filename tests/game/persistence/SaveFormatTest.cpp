// The save and level files against the reference streams of tests/data/nrbf, written by an
// independent formatter from the same records (each with a .txt of its values).

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "PersistenceTestSupport.h"
#include "engine/serial/Builder.h"
#include "engine/serial/Writer.h"
#include "persistence/SaveFormat.h"

namespace persistence_test {
namespace {

using namespace zarnoth;
namespace SF = zarnoth::SaveFormat;

// Reads one reference file. An empty result is reported by file name with EXPECT, because ASSERT
// cannot be used in a function that returns a value; the caller goes on with the empty bytes.
std::vector<std::uint8_t> Vector(const char* name) {
    std::vector<std::uint8_t> bytes = ReadBytes(DataDir() / name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

TEST(ReferenceFiles, SettingsReadWithTheirValues) {
    const SavedSettings defaults = SF::DecodeSettings(Vector("settings_default.zsv"));
    EXPECT_EQ(defaults, SavedSettings());

    const SavedSettings army = SF::DecodeSettings(Vector("settings_army.zsv"));
    EXPECT_EQ(army.graphicQuality, 2);
    EXPECT_EQ(army.audioVolume, 1.0f);
    EXPECT_EQ(army.onlinePassworld, "");
    EXPECT_EQ(army.currentArmySlot, 1);
    EXPECT_EQ(army.deployedArmy, (std::vector<DeployedUnit>{DeployedUnit(0, 0, {-1.5f, 0, 2.25f}),
                                                            DeployedUnit(5, 12, {0.5f, 0, -3.0f}),
                                                            DeployedUnit(34, 34, {10.0f, 0, 0})}));
    EXPECT_EQ(army.musicVolume, 0.75f);
    EXPECT_FALSE(army.menuTutorialDone);
    EXPECT_TRUE(army.ratedOnSteam);

    // 307 slots of which 303 are empty: the empty ones stand for no unit.
    const SavedSettings gaps = SF::DecodeSettings(Vector("settings_nulls.zsv"));
    // The four remaining units keep their order, and no placeholder is left where the empty slots
    // were.
    EXPECT_EQ(
        gaps.deployedArmy,
        (std::vector<DeployedUnit>{DeployedUnit(1, 1, {1, 0, 1}), DeployedUnit(2, 3, {2, 0, 2}),
                                   DeployedUnit(4, 4, {3, 0, 3}), DeployedUnit(6, 7, {4, 0, 4})}));
    EXPECT_EQ(gaps.musicVolume, 0.4f);
}

TEST(ReferenceFiles, ProgressReadsWithItsValues) {
    GameData defaults = SF::DecodeGameData(Vector("gamedata_default.zsv"));
    EXPECT_EQ(defaults, GameData(GameData::Stored{}));
    EXPECT_EQ(defaults.validationSTR, "NOT-A-DIGEST");

    const GameData shared = SF::DecodeGameData(Vector("gamedata_shared.zsv"));
    // The expected record starts from the stored defaults and sets only what differs, so the
    // equality check also covers the members not named here.
    GameData expected{GameData::Stored{}};
    expected.SP = 250;
    expected._cmpPrgs = 7;
    expected.offlGamesPlayed = 12;
    expected.offlGamesWon = 9;
    expected.Kills = 17;
    expected.savesPerformeds = 4;
    expected.isNewPlayer = false;
    expected.packedAnimalList = "5.5.1/5.12.2";
    expected.validationSTR = "5.5.1/5.12.2";
    EXPECT_EQ(shared, expected);
    EXPECT_TRUE(shared.isValidationSTR());

    // Two equal texts again, but this file is not in the byte-for-byte list below; only its values
    // are checked.
    const GameData distinct = SF::DecodeGameData(Vector("gamedata_distinct.zsv"));
    EXPECT_EQ(distinct.packedAnimalList, "0.0.1");
    EXPECT_EQ(distinct.validationSTR, "0.0.1");
}

TEST(ReferenceFiles, LevelsReadWithTheirValues) {
    EXPECT_EQ(SF::DecodeLevel(Vector("level_default.zrn")), SandboxLevelData());

    const SandboxLevelData level = SF::DecodeLevel(Vector("level_waves.zrn"));
    EXPECT_EQ(level.author, "");
    // The largest 64-bit value: it would be lost in a signed number or a double.
    EXPECT_EQ(level.ownerID, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(level.levelName, "Arena 1");
    EXPECT_EQ(level.date, "03/14/2024");
    EXPECT_EQ(level.map, PlacerStateType::ZodozAdedud);
    EXPECT_EQ(level.music_index, 2);
    EXPECT_TRUE(level.uploaded);
    EXPECT_EQ(level.gameVersionNeeded, 4);
    // Four slots: a wave with two empty unit slots, no wave, a wave without a unit list, a
    // wave of one unit. Empty slots and the missing wave hold nothing and are left out.
    ASSERT_EQ(level.ondate.size(), 3u);
    // An animal {0, 0} is a real unit and not an empty slot. Four slots with two of them empty
    // therefore give {0, 0} and {1, 2}.
    EXPECT_EQ(level.ondate[0].enemyAnimals, (std::vector<Animal>{{0, 0}, {1, 2}}));
    EXPECT_EQ(level.ondate[0].enemyDeployment, ArmyPlaceType::spear);
    // Indexes shift once the missing wave is left out: ondate[1] is the third slot of the file and
    // ondate[2] the fourth. A wave without a unit list stays, with no animals but with its
    // deployment.
    EXPECT_TRUE(level.ondate[1].enemyAnimals.empty());
    EXPECT_EQ(level.ondate[1].enemyDeployment, ArmyPlaceType::rows_3);
    EXPECT_EQ(level.ondate[2].enemyAnimals, (std::vector<Animal>{{3, 3}}));
    EXPECT_EQ(level.ondate[2].enemyDeployment, ArmyPlaceType::custom);
}

// Our writer produces the very bytes the other formatter wrote for the same record.
TEST(ReferenceFiles, WrittenByteForByte) {
    // settings_nulls.zsv and level_waves.zrn are not listed: reading drops their empty slots, so
    // the decoded record no longer holds what would be needed to write the same bytes.
    const char* const files[] = {"settings_default.zsv", "settings_army.zsv",
                                 "gamedata_default.zsv", "gamedata_shared.zsv",
                                 "level_default.zrn"};
    for (const char* name : files) {
        const std::vector<std::uint8_t> bytes = Vector(name);
        // The file is read as a plain graph first, so that the class name of its root can pick the
        // converter. `root` refers into `graph`, which has to live as long as it does. With any
        // other class name `ours` stays empty and the comparison fails.
        const engine::serial::Graph graph = SF::ReadStream(bytes);
        const auto& root = *graph.Root()->AsClass();
        std::vector<std::uint8_t> ours;
        if (root.ClassName() == "SavedSettings") ours = SF::Encode(SF::SettingsFrom(root));
        if (root.ClassName() == "GameData") ours = SF::Encode(SF::GameDataFrom(root));
        if (root.ClassName() == "SandboxLevelData") ours = SF::Encode(SF::LevelFrom(root));
        EXPECT_EQ(ours, bytes) << name;
    }
}

// Encodes and decodes each kind of record with values away from the defaults, so a member that is
// not written, or is read into the wrong place, breaks the equality.
TEST(OurFiles, ReadBackEqual) {
    SavedSettings settings;
    settings.graphicQuality = 1;
    settings.audioVolume = 0.5f;
    settings.currentArmySlot = 3;
    // The same animal twice at two positions: both units must come back, not one.
    settings.deployedArmy = {DeployedUnit(7, 8, {0.1f, 0, -0.2f}), DeployedUnit(7, 8, {1, 0, 1})};
    // Zero is a valid volume and must not be taken for a missing value, which would read as the
    // default 0.4.
    settings.musicVolume = 0.0f;
    settings.menuTutorialDone = true;
    settings.ratedOnSteam = true;
    EXPECT_EQ(SF::DecodeSettings(SF::Encode(settings)), settings);

    GameData data{GameData::Stored{}};
    data.SP = 5;
    // Has to stay within GameData::campaignMissionNumber + 1, since reading cuts larger values
    // down to that and the records would differ.
    data._cmpPrgs = 31;
    data.offlGamesPlayed = 1;
    data.offlGamesWon = 2;
    data.onlGamesPlayed = 3;
    data.onlGamesWon = 4;
    data.Kills = 1 << 30;
    data.savesPerformeds = 6;
    data.isNewPlayer = false;
    data.packedAnimalList = "1.2.3/4.5.6";
    data.validationSTR = "1.2.3/4.5.6";  // equal texts are written once and shared
    EXPECT_EQ(SF::DecodeGameData(SF::Encode(data)), data);

    Ondata wave;
    wave.enemyAnimals = {{1, 2}, {3, 4}};
    wave.enemyDeployment = ArmyPlaceType::rows_2;
    // Texts beyond ASCII check that lengths count bytes and not characters; the owner has its
    // highest and lowest bits set. The second wave is empty but present, so unlike a missing wave
    // it must be read back.
    SandboxLevelData level("Ünïcode ✓", 0x8000000000000001ull, "名字", "12/31/1999",
                           PlacerStateType::planetCramo, 7, {wave, Ondata()});
    EXPECT_EQ(SF::DecodeLevel(SF::Encode(level)), level);
}

TEST(BrokenFiles, EveryTruncationIsRefused) {
    const std::vector<std::uint8_t> bytes = Vector("settings_army.zsv");
    // Runs from 0 bytes, an empty span, to one byte short of the whole file. Even the loss of the
    // last byte alone has to be noticed.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::span<const std::uint8_t> prefix(bytes.data(), n);
        EXPECT_THROW(SF::DecodeSettings(prefix), SaveFileError) << n << " bytes";
    }
}

// The fixed seed makes each run use the same inputs, so a failing round can be repeated. Even
// rounds decode up to 599 random bytes, odd rounds a real level with a few bits flipped, which
// gets further into the reader than noise does.
TEST(BrokenFiles, RandomBytesAndFlippedBytesNeverEscapeAsAnotherError) {
    std::mt19937 random(7);
    const std::vector<std::uint8_t> level = Vector("level_waves.zrn");
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes;
        if (round % 2 == 0) {
            bytes.resize(random() % 600);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        } else {
            bytes = level;
            // The same bit may be drawn twice, which restores it, so a round changes either three
            // bits or one.
            for (int k = 0; k < 3; ++k) bytes[random() % bytes.size()] ^= 1u << (random() % 8);
        }
        // Nothing is asserted about the result: a damaged level may still decode, or be refused
        // with SaveFileError. Any other exception passes this handler and fails the test.
        try {
            SF::DecodeLevel(bytes);
        } catch (const SaveFileError&) {
        }
    }
}

TEST(BrokenFiles, AnotherRecordOrMemberTypeIsRefused) {
    // The refusal is about the kind of record, not damage: the same progress file decodes without
    // error through DecodeGameData above.
    EXPECT_THROW(SF::DecodeSettings(Vector("gamedata_default.zsv")), SaveFileError);
    EXPECT_THROW(SF::DecodeGameData(Vector("level_default.zrn")), SaveFileError);
    EXPECT_THROW(SF::DecodeGameData(Vector("animal_info.bin")), SaveFileError);

    engine::serial::Graph graph;
    // The class name is right, but SP, a number in GameData, is stored as text.
    auto& wrong = engine::serial::ClassBuilder(graph, "GameData", SF::kLibrary)
                      .AddString("SP", "a lot")
                      .Build();
    EXPECT_THROW(SF::DecodeGameData(engine::serial::Write(wrong)), SaveFileError);

    // A unit whose animal is a record of another class.
    engine::serial::Graph units;
    // `army` and `stranger` are references to objects of the graph `units`, so everything that
    // points to them is built in that same graph.
    auto& army = engine::serial::NewClassArray(units, "DeployedUnit", SF::kLibrary, 1);
    auto& stranger = engine::serial::ClassBuilder(units, "Ondata", SF::kLibrary).Build();
    army.Set(0, &engine::serial::ClassBuilder(units, "DeployedUnit", SF::kLibrary)
                     .AddObject("animal", "Ondata", &stranger)
                     .AddSingle("posX", 0)
                     .AddSingle("posY", 0)
                     .AddSingle("posZ", 0)
                     .Build());
    SavedSettings settings;
    // ToObject builds an ordinary settings record in the same graph, and its army is then swapped
    // for the handmade one. The animal's class is thus the only thing out of order in the stream.
    auto& root = SF::ToObject(units, settings);
    root.SetMember("deployedArmy", &army);
    EXPECT_THROW(SF::DecodeSettings(engine::serial::Write(root)), SaveFileError);
}

TEST(BrokenFiles, NumbersThatAreNotFiniteReadAsDefaultsOrLeaveTheirUnitOut) {
    SavedSettings settings;
    settings.musicVolume = std::numeric_limits<float>::quiet_NaN();
    settings.deployedArmy = {DeployedUnit(1, 1, {std::numeric_limits<float>::infinity(), 0, 2}),
                             DeployedUnit(2, 2, {1, 0, 2})};
    // Unlike the infinite x of the first unit, a y that is not a number does not cost this unit
    // its place: it reads back equal to one with y at 0.
    settings.deployedArmy[1].posY = std::numeric_limits<float>::quiet_NaN();
    const SavedSettings read = SF::DecodeSettings(SF::Encode(settings));
    EXPECT_EQ(read.musicVolume, 0.4f);
    EXPECT_EQ(read.deployedArmy, (std::vector<DeployedUnit>{DeployedUnit(2, 2, {1, 0, 2})}));
}

}  // namespace
}  // namespace persistence_test
