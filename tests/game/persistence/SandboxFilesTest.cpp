/*
 * Saves, lists, reads and deletes custom levels through PersistenData in a real folder,
 * custom_levels under the fixture's dataDir. Levels get there through SaveSandboxLevel or as raw
 * bytes from WriteBytes, so the reader also meets files the game would not have made itself. The
 * tests then look at the disk as well as at the results, to see which files were kept, replaced,
 * refused or removed.
 */
#include <gtest/gtest.h>

#include "PersistenceTestSupport.h"
#include "engine/core/Log.h"
#include "persistence/PersistenData.h"
#include "persistence/SaveFormat.h"

namespace persistence_test {
namespace {

namespace fs = std::filesystem;
using namespace zarnoth;

using LevelFiles = PersistenceTest;

// Author and name are the only inputs, and fileName() joins them: "" and "Arena 1" give "_Arena
// 1.zrn". The two filled waves make a later equality check cover nested lists too.
SandboxLevelData Level(const std::string& author, const std::string& name) {
    Ondata wave;
    wave.enemyAnimals = {{0, 0}, {0, 0}, {0, 0}};
    return SandboxLevelData(author, 0, name, "03/14/2024", PlacerStateType::ring, -1, {wave, wave});
}

TEST_F(LevelFiles, SavedLevelIsListedAgain) {
    const SandboxLevelData arena = Level("", "Arena 1");
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(arena));
    EXPECT_TRUE(fs::is_regular_file(dataDir / "custom_levels" / "_Arena 1.zrn"));

    // A level that needs a newer game is still saved and listed; only IsPlayable() tells it apart.
    SandboxLevelData newer = Level("friend", "Future");
    newer.gameVersionNeeded = 5;
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(newer));
    // Not level files: another extension, a folder, a broken file.
    WriteBytes(dataDir / "custom_levels" / "_Arena 1.png", {1, 2, 3});
    fs::create_directory(dataDir / "custom_levels" / "folder.zrn");
    WriteBytes(dataDir / "custom_levels" / "broken.zrn", {0, 1, 2});

    // The checks below go by index, so the listing needs a fixed order: "_Arena 1.zrn" comes
    // before the friend's level.
    const std::vector<SandboxLevelData> levels = PersistenData::ReadAllSandboxLevels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], arena);
    EXPECT_TRUE(levels[0].IsPlayable());
    EXPECT_EQ(levels[1], newer);
    EXPECT_FALSE(levels[1].IsPlayable());
    EXPECT_TRUE(engine::Log::Contains("broken.zrn"));

    // Saving again under the same name rewrites the file in place.
    SandboxLevelData renamed = arena;
    // music_index is no part of the file name, so this save hits the same path.
    renamed.music_index = 3;
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(renamed));
    EXPECT_EQ(PersistenData::ReadSandboxLevel(dataDir / "custom_levels" / "_Arena 1.zrn"), renamed);

    EXPECT_TRUE(PersistenData::DeleteSandboxLevel(arena.fileName()));
    EXPECT_FALSE(fs::exists(dataDir / "custom_levels" / "_Arena 1.zrn"));
    EXPECT_TRUE(fs::exists(dataDir / "custom_levels" / "_Arena 1.png"));  // its picture stays
    EXPECT_FALSE(PersistenData::DeleteSandboxLevel(arena.fileName()));
}

TEST_F(LevelFiles, MissingFileIsLogged) {
    const fs::path missing = dataDir / "custom_levels" / "nope.zrn";
    EXPECT_FALSE(PersistenData::ReadSandboxLevel(missing).has_value());
    EXPECT_TRUE(engine::Log::Contains("File " + missing.string() + " doesn't exist!"));
}

TEST_F(LevelFiles, HostileNamesAreRefusedBySaveAndDelete) {
    // Something the player keeps outside the custom-level folder.
    const fs::path precious = dataDir / "saves" / "gamedata_.zsv";
    fs::create_directories(precious.parent_path());
    WriteBytes(precious, {42});
    // With the folder in place a path through ".." can resolve, so a refusal cannot come from a
    // missing folder.
    fs::create_directories(dataDir / "custom_levels");

    // Parent steps, backslashes, a zero byte and an over-long name. The explicit length 3 keeps
    // the text after the zero byte, where a plain literal would end at "a".
    const std::pair<std::string, std::string> hostile[] = {
        {"..", "/../saves/gamedata_.zsv"}, {"x/../../saves", "y"},      {"", "a\\..\\..\\b"},
        {std::string("a\0b", 3), "c"},     {"", std::string(300, 'n')},
    };
    for (const auto& [author, name] : hostile) {
        const SandboxLevelData level = Level(author, name);
        EXPECT_FALSE(PersistenData::SaveSandboxLevel(level)) << level.fileName();
        EXPECT_FALSE(PersistenData::DeleteSandboxLevel(level.fileName())) << level.fileName();
    }
    // Delete also gets raw names that fileName() never built, among them a path that leads back
    // into the folder and a name without the level extension.
    const std::string deletes[] = {
        "../saves/gamedata_.zsv", "..",           ".", "", "../saves/../custom_levels/x.zrn",
        "/etc/passwd.zrn",        "gamedata_.zsv"};
    for (const std::string& name : deletes) {
        EXPECT_FALSE(PersistenData::DeleteSandboxLevel(name)) << name;
    }
    EXPECT_TRUE(fs::exists(precious));
    EXPECT_TRUE(fs::is_empty(dataDir / "custom_levels"));

    // A level made elsewhere whose name points outside is refused and kept.
    WriteBytes(dataDir / "custom_levels" / "shared.zrn",
               SaveFormat::Encode(Level("..", "/../saves/gamedata_.zsv")));
    EXPECT_TRUE(PersistenData::ReadAllSandboxLevels().empty());
    EXPECT_TRUE(fs::exists(dataDir / "custom_levels" / "shared.zrn"));
    EXPECT_TRUE(fs::exists(precious));
}

TEST_F(LevelFiles, LinksInTheFolderAreNotFollowed) {
    fs::create_directories(dataDir / "custom_levels");
    const fs::path outside = dataDir / "outside.zrn";
    // The target is a valid level with an ordinary name, so only the link can be the reason it is
    // not listed.
    WriteBytes(outside, SaveFormat::Encode(Level("", "Outside")));
    fs::create_symlink(outside, dataDir / "custom_levels" / "link.zrn");
    EXPECT_TRUE(PersistenData::ReadAllSandboxLevels().empty());
    EXPECT_TRUE(PersistenData::DeleteSandboxLevel("link.zrn"));  // the link, not its target
    EXPECT_TRUE(fs::exists(outside));
}

}  // namespace
}  // namespace persistence_test
