// Level files from anywhere: every value checked before use, refused files kept as they are,
// nothing outside the custom-level folder touched; import and the folder workshop.

#include <gtest/gtest.h>

#include <functional>

#include "PersistenceTestSupport.h"
#include "engine/core/Log.h"
#include "modes/CampaignContent.h"
#include "persistence/FolderWorkshop.h"
#include "persistence/LevelCheck.h"
#include "persistence/PersistenData.h"
#include "persistence/SaveFormat.h"

namespace persistence_test {
namespace {

namespace fs = std::filesystem;
using namespace zarnoth;
using Bytes = std::vector<std::uint8_t>;

// Builds a valid level that tests then spoil or change. The author is left empty, so the file name
// starts with an underscore: "Arena" is stored as _Arena.zrn. Each wave is the same two units in a
// circle, and the wave count is a handy way to make two levels of one name differ.
SandboxLevelData Level(const std::string& name, int waves = 2) {
    Ondata wave;
    wave.enemyAnimals = {{0, 0}, {3, 5}};
    wave.enemyDeployment = ArmyPlaceType::circle;
    return SandboxLevelData("", 0, name, "03/14/2024", PlacerStateType::ring, 2,
                            std::vector<Ondata>(static_cast<std::size_t>(waves), wave));
}

class LevelChecks : public PersistenceTest {
  protected:
    fs::path Levels() const { return dataDir / "custom_levels"; }
    // Writes the bytes straight into the level folder, past the check that SaveSandboxLevel makes,
    // which is how a bad or wrongly named file gets there at all.
    fs::path Put(const std::string& name, const Bytes& bytes) const {
        fs::create_directories(Levels());
        WriteBytes(Levels() / name, bytes);
        return Levels() / name;
    }
};

// The same limits are stated in separate places; this fails when one is changed without its
// partner.
TEST(LevelLimits, MusicTracksAreTheCampaignsTracks) {
    EXPECT_EQ(levelLimits::battleTracks, campaignLimits::battleTracks);
    EXPECT_EQ(static_cast<std::size_t>(levelLimits::maxWaves), SaveFormat::kMaxLevelWaves);
}

TEST_F(LevelChecks, BadLevelFilesAreRefusedWithTheirReasonAndKeptAsTheyAre) {
    struct Case {
        const char* what;
        // A function, so the bytes are built when the case runs and a case may also supply bytes
        // that are no level at all.
        std::function<Bytes()> bytes;
        // A fragment that must occur somewhere in the error, not the whole message.
        std::string reason;
    };
    // Turns a change to a valid level into a maker of file bytes. The change is captured by copy,
    // since the inner function is called long after this one has returned. Encode writes the
    // spoiled values as they are, which makes these files possible.
    auto with = [](std::function<void(SandboxLevelData&)> change) {
        return [change] {
            SandboxLevelData level = Level("Bad");
            change(level);
            return SaveFormat::Encode(level);
        };
    };
    // Messages count waves and units from 1, while the code counts from 0: spoiling
    // ondate[0].enemyAnimals[1] has to be reported as wave 1, unit 2.
    const Case cases[] = {
        {"map 99", with([](auto& l) { l.map = static_cast<PlacerStateType>(99); }),
         "map 99 is not a map of the game (0 to 15)"},
        {"formation 42",
         with([](auto& l) { l.ondate[1].enemyDeployment = static_cast<ArmyPlaceType>(42); }),
         "wave 2: formation 42 is not a formation (0 to 6)"},
        {"body 70", with([](auto& l) { l.ondate[0].enemyAnimals[1].bodyID = 70; }),
         "wave 1, unit 2: body 70 is not a species (0 to 34)"},
        {"head -1", with([](auto& l) { l.ondate[1].enemyAnimals[0].headID = -1; }),
         "wave 2, unit 1: head -1 is not a species"},
        {"music 500", with([](auto& l) { l.music_index = 500; }), "music 500 is not a track"},
        {"music -2", with([](auto& l) { l.music_index = -2; }), "music -2 is not a track"},
        {"21 waves", with([](auto& l) { l.ondate.resize(21, l.ondate[0]); }),
         "21 waves, more than the 20 a level holds"},
        {"16 units", with([](auto& l) { l.ondate[1].enemyAnimals.resize(16, Animal(1, 1)); }),
         "wave 2 has 16 units, more than the 15 a wave holds"},
        {"slash", with([](auto& l) { l.levelName = "../saves/gamedata_"; }),
         "the name \"../saves/gamedata_\" is not a valid level name"},
        {"dots", with([](auto& l) { l.levelName = ".."; }), "the name \"..\" is not a valid"},
        {"dot parts", with([](auto& l) { l.levelName = "..\\..\\saves\\x"; }), "not a valid"},
        {"blank name", with([](auto& l) { l.levelName = " "; }), "not a valid level name"},
        {"author slash", with([](auto& l) { l.author = "x/../.."; }),
         "do not make a file name of the custom-level folder"},
        {"truncated",
         [] {
             Bytes b = SaveFormat::Encode(Level("Bad"));
             b.resize(b.size() / 2);
             return b;
         },
         "not a level file that can be read (broken stream"},
        {"garbage", [] { return Bytes{0xde, 0xad, 0xbe, 0xef, 0, 1, 2, 3}; },
         "not a level file that can be read"},
        {"settings", [] { return SaveFormat::Encode(SavedSettings()); },
         "holds a SavedSettings, not a SandboxLevelData"},
    };
    // One good level stays in the folder throughout, to show that a refused neighbour does not
    // keep it off the list.
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("Good")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a log line of an earlier case, which names the same file, could satisfy
        // the check below.
        engine::Log::ClearCapture();
        const Bytes bytes = c.bytes();
        // Every case overwrites the same file, so there is exactly one refusal each time. Its name
        // is not the one the level would get either, so the reason check also shows that the fault
        // in the content is what gets reported.
        const fs::path file = Put("bad.zrn", bytes);

        const LevelList list = PersistenData::ListSandboxLevels();
        ASSERT_EQ(list.levels.size(), 1u);
        EXPECT_EQ(list.levels[0].level->levelName, "Good");
        ASSERT_EQ(list.refused.size(), 1u);
        EXPECT_EQ(list.refused[0].file, file);
        // Position 0 means that the error starts with the path, followed by the reason.
        EXPECT_EQ(list.refused[0].error.find(file.string() + ": "), 0u) << list.refused[0].error;
        EXPECT_NE(list.refused[0].error.find(c.reason), std::string::npos) << list.refused[0].error;
        EXPECT_TRUE(engine::Log::Contains(file.string() + " is refused: ")) << c.what;

        // Reading the file directly and reading all levels must refuse it too, not only the
        // listing.
        EXPECT_FALSE(PersistenData::ReadSandboxLevel(file).has_value());
        EXPECT_EQ(PersistenData::ReadAllSandboxLevels().size(), 1u);
        // The file still holds the same bytes: refusing neither deletes nor repairs it.
        EXPECT_EQ(ReadBytes(file), bytes);
    }
}

TEST_F(LevelChecks, ARenamedCopyIsLeftOutOfTheListUntilImported) {
    const Bytes bytes = SaveFormat::Encode(Level("Renamed"));
    // The content is valid; only the file name differs from the one the level's author and name
    // make.
    const fs::path copy = Put("from a friend.zrn", bytes);

    LevelList list = PersistenData::ListSandboxLevels();
    EXPECT_TRUE(list.levels.empty());
    ASSERT_EQ(list.refused.size(), 1u);
    EXPECT_NE(list.refused[0].error.find("holds the level \"Renamed\", whose file is _Renamed.zrn"),
              std::string::npos)
        << list.refused[0].error;
    // A file named on the command line is read wherever it is.
    EXPECT_TRUE(PersistenData::ReadSandboxLevel(copy).has_value());

    // Import stores the level under its own name, which is what lets the list take it.
    ASSERT_TRUE(PersistenData::ImportSandboxLevel(copy).ok());
    list = PersistenData::ListSandboxLevels();
    ASSERT_EQ(list.levels.size(), 1u);
    EXPECT_EQ(list.levels[0].file.filename(), "_Renamed.zrn");
    // The source is copied, not moved or renamed.
    EXPECT_EQ(ReadBytes(copy), bytes);
}

TEST_F(LevelChecks, LevelsAtTheLimitsAreListed) {
    // The largest level that passes: one wave more, or one unit more in a wave, is refused in the
    // test above.
    SandboxLevelData full = Level("Full", levelLimits::maxWaves);
    for (Ondata& wave : full.ondate) wave.enemyAnimals.resize(levelLimits::maxWaveUnits, {34, 0});
    full.ondate[3].enemyAnimals.clear();  // a wave without units is beaten at once
    full.ondate[4].enemyDeployment = ArmyPlaceType::rows_3;
    // Tracks count from 0, so the last valid index is one below their number.
    full.music_index = levelLimits::battleTracks - 1;
    full.map = PlacerStateType::ZodozAdedud;
    // Dots inside a name are allowed; a name that is nothing but ".." is not.
    SandboxLevelData random = Level("Wait... what");
    // -1 is accepted as a music index, while -2 is refused above.
    random.music_index = -1;
    random.map = PlacerStateType::planetCramo;
    for (const SandboxLevelData& level : {full, random}) {
        // An empty text means that no problem was found.
        EXPECT_EQ(LevelProblem(level), "") << level.levelName;
        ASSERT_TRUE(PersistenData::SaveSandboxLevel(level)) << level.levelName;
    }
    const LevelList list = PersistenData::ListSandboxLevels();
    EXPECT_TRUE(list.refused.empty());
    ASSERT_EQ(list.levels.size(), 2u);
    // Compares the whole level, so a value clamped or lost on the way through the file would show.
    EXPECT_EQ(*list.levels[0].level, full);
    EXPECT_EQ(*list.levels[1].level, random);
}

// Saving applies the same check as reading, so the game cannot write a file that it would refuse
// later.
TEST_F(LevelChecks, ALevelThatWouldBeRefusedIsNotSaved) {
    SandboxLevelData level = Level("Loud");
    level.music_index = 500;
    std::string error;
    EXPECT_FALSE(PersistenData::SaveSandboxLevel(level, &error));
    EXPECT_NE(error.find("music 500"), std::string::npos) << error;
    // The refusal comes before anything is written, so not even an empty file is left.
    EXPECT_FALSE(fs::exists(Levels() / level.fileName()));
}

TEST_F(LevelChecks, LinksAreRefusedAndWhatTheyPointAtIsUntouched) {
    const fs::path outside = dataDir / "outside.zrn";
    fs::create_directories(Levels());
    WriteBytes(outside, SaveFormat::Encode(Level("Outside")));
    const Bytes before = ReadBytes(outside);
    // The link carries the right name and points at a valid level, so being a link is the only
    // ground for refusing it.
    fs::create_symlink(outside, Levels() / "_Outside.zrn");
    // A link whose target does not exist must be reported as well, not passed over as a missing
    // file.
    fs::create_symlink(dataDir / "nothing.zrn", Levels() / "dangling.zrn");

    const LevelList list = PersistenData::ListSandboxLevels();
    EXPECT_TRUE(list.levels.empty());
    ASSERT_EQ(list.refused.size(), 2u);
    for (const LevelRead& read : list.refused)
        EXPECT_NE(read.error.find("it is a link"), std::string::npos) << read.error;

    // Saving the level of that name replaces the link, never the file it points at.
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("Outside", 1)));
    EXPECT_FALSE(fs::is_symlink(Levels() / "_Outside.zrn"));
    // Deleting has to act on the link itself, because an existence test that follows links would
    // find nothing here.
    EXPECT_TRUE(PersistenData::DeleteSandboxLevel("dangling.zrn"));
    EXPECT_EQ(ReadBytes(outside), before);
}

TEST_F(LevelChecks, ImportAddsACheckedLevelUnderItsNameAndNeverReplacesOne) {
    // The source lies outside the level folder under an unrelated name; the stored name comes from
    // the level's content.
    const fs::path shared = dataDir / "downloads" / "whatever.zrn";
    fs::create_directories(shared.parent_path());
    SandboxLevelData level = Level("Arena");
    // With an author set, the file name becomes friend_Arena.zrn.
    level.author = "friend";
    WriteBytes(shared, SaveFormat::Encode(level));

    const LevelRead imported = PersistenData::ImportSandboxLevel(shared);
    ASSERT_TRUE(imported.ok()) << imported.error;
    EXPECT_EQ(imported.file, Levels() / "friend_Arena.zrn");
    // Import keeps the exact bytes and does not encode the level again.
    EXPECT_EQ(ReadBytes(imported.file), ReadBytes(shared));
    ASSERT_EQ(PersistenData::ReadAllSandboxLevels(), std::vector<SandboxLevelData>{level});

    // Another level of the same name: refused, the one there stays.
    SandboxLevelData other = level;
    // Dropping a wave leaves author and name the same, so both levels claim one file name.
    other.ondate.pop_back();
    WriteBytes(shared, SaveFormat::Encode(other));
    const Bytes kept = ReadBytes(imported.file);
    const LevelRead clash = PersistenData::ImportSandboxLevel(shared);
    EXPECT_FALSE(clash.ok());
    EXPECT_NE(clash.error.find("a level named \"Arena\" is already there"), std::string::npos)
        << clash.error;
    EXPECT_EQ(ReadBytes(imported.file), kept);

    // Importing a file from the folder itself is the same clash; so is a link of that name.
    EXPECT_FALSE(PersistenData::ImportSandboxLevel(imported.file).ok());
    fs::remove(imported.file);
    // fs::exists follows links and would call this name free, so the import has to look at the
    // link itself.
    fs::create_symlink(dataDir / "gone.zrn", imported.file);
    EXPECT_FALSE(PersistenData::ImportSandboxLevel(shared).ok());
    // Had the import written through the link, this file would now exist.
    EXPECT_FALSE(fs::exists(dataDir / "gone.zrn"));

    // A bad file is refused before anything is written.
    SandboxLevelData bad = Level("Other");
    bad.map = static_cast<PlacerStateType>(99);
    WriteBytes(shared, SaveFormat::Encode(bad));
    const LevelRead refused = PersistenData::ImportSandboxLevel(shared);
    EXPECT_NE(refused.error.find("map 99"), std::string::npos) << refused.error;
    EXPECT_FALSE(fs::exists(Levels() / "_Other.zrn"));
    // The iterator lists the dangling link as well, so it is the single entry expected; a
    // temporary or half-written file left behind would fail here.
    for (const auto& entry : fs::directory_iterator(Levels()))
        EXPECT_EQ(entry.path().filename(), "friend_Arena.zrn");
}

class Workshop : public LevelChecks {
  protected:
    // A folder apart from the game's own levels, standing in for one that players share.
    fs::path Shared() const { return dataDir / "synced"; }
};

TEST_F(Workshop, UploadCopiesTheLevelAndItsPictureAndTakesTheSameLevelAgain) {
    SandboxLevelData level = Level("Arena");
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(level));
    // Four bytes are enough, because the upload has to copy the picture as it stands.
    WriteBytes(Levels() / level.fileImage(), {0x89, 'P', 'N', 'G'});
    FolderWorkshop workshop(Shared());
    std::string error;
    // The test never creates the shared folder, so the upload has to do it.
    ASSERT_TRUE(workshop.Upload(level, error)) << error;
    EXPECT_EQ(ReadBytes(Shared() / "_Arena.zrn"), ReadBytes(Levels() / "_Arena.zrn"));
    EXPECT_EQ(ReadBytes(Shared() / "_Arena.png"), (Bytes{0x89, 'P', 'N', 'G'}));

    // The caller marks it uploaded; sharing it again is taken, marked or not.
    level.uploaded = true;
    // Saving with the mark changes the bytes on disk, so a plain comparison of files would take
    // this for a different level.
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(level));
    EXPECT_TRUE(workshop.Upload(level, error)) << error;
    // The second upload also refreshes the shared file, which now carries the mark.
    EXPECT_TRUE(SaveFormat::DecodeLevel(ReadBytes(Shared() / "_Arena.zrn")).uploaded);

    // A level without a picture is shared without one.
    const SandboxLevelData plain = Level("Plain", 1);
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(plain));
    EXPECT_TRUE(workshop.Upload(plain, error)) << error;
    EXPECT_TRUE(fs::exists(Shared() / "_Plain.zrn"));
    // A missing picture is no error, and no empty file is put in its place.
    EXPECT_FALSE(fs::exists(Shared() / "_Plain.png"));
}

TEST_F(Workshop, ADifferentLevelOfTheSameNameIsNeverReplaced) {
    // One wave here against two in the level uploaded below, so the two differ under the same
    // name.
    SandboxLevelData theirs = Level("Arena", 1);
    fs::create_directories(Shared());
    WriteBytes(Shared() / "_Arena.zrn", SaveFormat::Encode(theirs));
    WriteBytes(Shared() / "_Arena.png", {1, 2, 3});
    const Bytes theirBytes = ReadBytes(Shared() / "_Arena.zrn");

    const SandboxLevelData mine = Level("Arena", 2);
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(mine));
    // The pictures differ as well, so the check further down would notice if only the picture had
    // been replaced.
    WriteBytes(Levels() / mine.fileImage(), {9, 9});
    std::string error;
    EXPECT_FALSE(FolderWorkshop(Shared()).Upload(mine, error));
    EXPECT_NE(error.find("already holds a different level named \"Arena\""), std::string::npos)
        << error;
    // Neither of the two shared files may change when the upload is refused.
    EXPECT_EQ(ReadBytes(Shared() / "_Arena.zrn"), theirBytes);
    EXPECT_EQ(ReadBytes(Shared() / "_Arena.png"), (Bytes{1, 2, 3}));

    // A picture of that name beside no level is not replaced either.
    fs::remove(Shared() / "_Arena.zrn");
    // With the level file gone, the picture alone is enough to stop the upload.
    EXPECT_FALSE(FolderWorkshop(Shared()).Upload(mine, error));
    EXPECT_NE(error.find("different picture"), std::string::npos) << error;
    // The picture is checked before the level is copied; the other order would leave a level
    // beside a picture that is not its own.
    EXPECT_FALSE(fs::exists(Shared() / "_Arena.zrn"));
}

TEST_F(Workshop, OnlyTheSavedLevelIsShared) {
    SandboxLevelData level = Level("Arena");
    std::string error;
    FolderWorkshop workshop(Shared());
    // The level exists only in memory so far, and an upload needs the saved file.
    EXPECT_FALSE(workshop.Upload(level, error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(level));
    // The level in memory now has one wave less than the saved one, so the caller would share
    // something other than what it holds.
    level.ondate.pop_back();
    EXPECT_FALSE(workshop.Upload(level, error));
    EXPECT_NE(error.find("another version of the level"), std::string::npos) << error;
    // The level now has two faults, being invalid and unlike its file; the invalid value is the
    // one reported.
    level.map = static_cast<PlacerStateType>(99);
    EXPECT_FALSE(workshop.Upload(level, error));
    EXPECT_NE(error.find("map 99"), std::string::npos) << error;
    // None of the three refusals leaves a file behind.
    EXPECT_FALSE(fs::exists(Shared() / "_Arena.zrn"));
}

TEST_F(Workshop, TheDesktopWorkshopIsTheDataFoldersUnlessOneIsGiven) {
    const SandboxLevelData level = Level("Arena");
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(level));
    std::string error;
    // No folder has been chosen yet, so the level goes to the workshop folder inside the data
    // folder.
    ASSERT_TRUE(MakeDesktopWorkshop()->Upload(level, error)) << error;
    EXPECT_TRUE(fs::exists(dataDir / "workshop" / "_Arena.zrn"));
    // The choice belongs to the class and not to one object, so the workshop made on the next line
    // picks it up.
    FolderWorkshop::SetFolder(Shared());
    ASSERT_TRUE(MakeDesktopWorkshop()->Upload(level, error)) << error;
    EXPECT_TRUE(fs::exists(Shared() / "_Arena.zrn"));
}

}  // namespace
}  // namespace persistence_test
