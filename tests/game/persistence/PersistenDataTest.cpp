/*
 * Runs the player's records through real save files in a per-test data folder and checks what is
 * in memory, on disk and on screen afterwards. The fixture creates the persistence component, and
 * the tests drive it through the load coroutine and the static save calls. Those calls share one
 * static set of records, so assigning an empty value to it stands in for a restart: whatever the
 * next load brings back came from disk. Messages, loading panel calls and write failures go
 * through the host that the base fixture provides, which is how a test makes a write fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PersistenceTestSupport.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SystemInfo.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"
#include "persistence/SaveFormat.h"

namespace persistence_test {
namespace {

namespace fs = std::filesystem;
using namespace zarnoth;

class Saves : public PersistenceTest {
  protected:
    // The base set-up comes first because it provides the host that the component works with. The
    // date is fixed because it becomes part of the name of a file kept aside: 14 March 2024 gives
    // the ending "20240314" the tests look for.
    void SetUp() override {
        PersistenceTest::SetUp();
        engine::SystemInfo::SetDateProvider([] { return engine::LocalDate{2024, 3, 14}; });
        engine::GameObject* context = engine::GameObject::Create("CTools");
        persistence = context->AddComponent<PersistenData>();
        engine::GameObject::Create("events")->AddComponent<EventManager>();
        // The subscription is held in a member because the callback writes to this fixture; it
        // must not outlive the object it counts for.
        moneyUpdated = EventManager::Listen(&EventManager::moneyUpdated, [this] { ++moneyEvents; });
    }

    // What the garage does when the menu scene starts.
    void Load() {
        persistence->StartCoroutine(PersistenData::LoadAllRoutine());
        // The tests read the records straight after Load(), so the whole load has to be done
        // within this one step.
        Step();
    }

    fs::path Saved(const std::string& name) const { return dataDir / "saves" / name; }

    std::vector<std::string> SavesFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dataDir / "saves")) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no particular order, so they are sorted to
        // compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Text and colour must both match, so the right words in another colour do not count.
    bool ShownCorruption() const {
        return std::any_of(messages.begin(), messages.end(), [](const Shown& m) {
            return m.text == Language::corruptedSave() && m.color == engine::Color::red();
        });
    }

    PersistenData* persistence = nullptr;
    int moneyEvents = 0;
    Event<>::Subscription moneyUpdated;
};

TEST_F(Saves, FirstStartHasTheDefaults) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    EXPECT_EQ(PersistenData::instance(), persistence);
    // The records are empty optionals until a load has run, and the load fills them even when
    // there is no file to read.
    EXPECT_FALSE(PersistenData::records().gameData.has_value());
    Load();
    ASSERT_TRUE(PersistenData::records().gameData && PersistenData::records().settings);
    EXPECT_EQ(PersistenData::records().gameData->SP, 100);
    EXPECT_EQ(PersistenData::records().gameData->CampaignProgresses(), 1);
    EXPECT_FALSE(PersistenData::records().gameData->isNewPlayer);  // cleared by the load
    EXPECT_TRUE(PersistenData::records().myAnimals.empty());
    EXPECT_TRUE(PersistenData::records().settings->deployedArmy.empty());
    EXPECT_EQ(PersistenData::records().settings->musicVolume, 0.4f);
    // One load announces the money once, although the value is just the default.
    EXPECT_EQ(moneyEvents, 1);
    EXPECT_TRUE(engine::Log::Contains("settings_.zsv does not exist yet"));
    // Missing files are a normal first start, not a damaged save, so the player is told nothing.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::is_directory(dataDir / "saves"));
}

TEST_F(Saves, SaveAndReloadKeepTheOwnedList) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    Load();
    // Body and head together identify an entry. Three additions make two entries, in the order
    // each pair first came: 5.12 with two copies, then 5.5 with one.
    PersistenData::AddAnimalData(5, 12);
    PersistenData::AddAnimalData(5, 5);
    PersistenData::AddAnimalData(5, 12);
    PersistenData::records().gameData->SP = 321;
    PersistenData::records().settings->ratedOnSteam = true;
    ASSERT_TRUE(PersistenData::SaveData());
    EXPECT_EQ(PersistenData::records().gameData->savesPerformeds,
              2);  // stamped once more by the write
    EXPECT_EQ(SavesFolder(),
              (std::vector<std::string>{"gamedata_.zsv", "save_pair.txt", "settings_.zsv"}));

    // Without this the checks below could pass on values still in memory.
    PersistenData::records() = {};
    // Load() starts its coroutine on this pointer, so it must point to the new component.
    persistence = engine::GameObject::Create("again")->AddComponent<PersistenData>();
    Load();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PersistenData::records().gameData->SP, 321);
    EXPECT_EQ(PersistenData::records().gameData->savesPerformeds, 2);
    EXPECT_TRUE(PersistenData::records().settings->ratedOnSteam);
    EXPECT_EQ(PersistenData::records().myAnimals,
              (std::vector<AnimalInfoData>{AnimalInfoData(5, 12, 2), AnimalInfoData(5, 5, 1)}));
    EXPECT_TRUE(engine::Log::Contains("settings_.zsv exists"));
}

TEST_F(Saves, AChangedDigitShowsTheCorruptionAndKeepsTheFileAside) {
    Load();
    PersistenData::AddAnimalData(5, 12);
    PersistenData::AddAnimalData(5, 12);
    PersistenData::records().gameData->SP = 999;
    ASSERT_TRUE(PersistenData::SaveData());

    std::vector<std::uint8_t> bytes = ReadBytes(Saved("gamedata_.zsv"));
    const std::string list = "5.12.2";
    // The packed list stands in the file as plain text, so it can be found by its characters.
    auto at = std::search(bytes.begin(), bytes.end(), list.begin(), list.end());
    ASSERT_NE(at, bytes.end());
    // In "5.12.2" index 5 is the last character, the count. The new digit takes the same single
    // byte, so nothing after it moves and the digest is what gives the change away.
    at[5] = '9';  // two copies become nine, digest unchanged
    WriteBytes(Saved("gamedata_.zsv"), bytes);

    PersistenData::records() = {};
    Load();
    EXPECT_TRUE(ShownCorruption());
    // The record is refused as a whole: SP goes back to 100 rather than keeping the 999 that was
    // saved, and the owned list is empty. The settings file has its own fate and stays in place.
    EXPECT_EQ(PersistenData::records().gameData->SP, 100);
    EXPECT_TRUE(PersistenData::records().myAnimals.empty());
    EXPECT_EQ(SavesFolder(), (std::vector<std::string>{"gamedata_.zsv.unreadable-20240314",
                                                       "save_pair.txt", "settings_.zsv"}));
    // The file is kept with the changed digit still in it; setting it aside does not alter its
    // content.
    EXPECT_EQ(ReadBytes(Saved("gamedata_.zsv.unreadable-20240314")), bytes);
}

// Covers two ways to be unreadable: bytes that are no stream at all, and a well-formed stream that
// holds the wrong kind of record.
TEST_F(Saves, UnreadableFilesGiveDefaultsAndAreKeptAside) {
    fs::create_directories(dataDir / "saves");
    const std::vector<std::uint8_t> garbage = {0x00, 0x01, 0x02, 0x03, 0xff};
    WriteBytes(Saved("settings_.zsv"), garbage);
    // A progress file that holds a level: a valid stream of another record.
    WriteBytes(Saved("gamedata_.zsv"), SaveFormat::Encode(SandboxLevelData()));
    WriteBytes(Saved("gamedata_.zsv.unreadable-20240314"), garbage);  // kept from an earlier day

    Load();
    ASSERT_TRUE(PersistenData::records().gameData && PersistenData::records().settings);
    EXPECT_EQ(*PersistenData::records().settings, SavedSettings());
    EXPECT_EQ(PersistenData::records().gameData->SP, 100);
    // Each file is judged separately, so two bad files give two messages.
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const Shown& m) { return m.text == Language::corruptedSave(); }),
              2);
    // The progress file finds its dated name taken and gets "-2", which leaves the earlier copy
    // alone. The settings file meets no such clash and gets the plain dated name.
    EXPECT_EQ(SavesFolder(), (std::vector<std::string>{"gamedata_.zsv.unreadable-20240314",
                                                       "gamedata_.zsv.unreadable-20240314-2",
                                                       "settings_.zsv.unreadable-20240314"}));
    // The game goes on and saves fresh records.
    EXPECT_TRUE(PersistenData::SaveData());
    // Three files kept aside, two fresh saves and save_pair.txt make six.
    EXPECT_EQ(SavesFolder().size(), 6u);  // with the journal of the pair
}

TEST_F(Saves, AFailedWriteKeepsThePreviousSave) {
    Load();
    PersistenData::AddAnimalData(1, 1);
    ASSERT_TRUE(PersistenData::SaveData());
    const std::vector<std::uint8_t> settingsBefore = ReadBytes(Saved("settings_.zsv"));
    const std::vector<std::uint8_t> progressBefore = ReadBytes(Saved("gamedata_.zsv"));

    // Counts over the whole test, as the messages are not cleared between the failures; hence the
    // expected 1, 2 and 3.
    auto shownFailures = [&] {
        return std::count_if(messages.begin(), messages.end(), [](const Shown& m) {
            return m.text == Language::saveFailed() && m.color == engine::Color::red();
        });
    };

    // The disk fills up halfway through every write.
    host.writeFile = [](const fs::path& path, const std::string& bytes, std::string* error) {
        // Half the bytes go to a neighbouring ".tmp" file that is then removed. The target itself
        // is not touched, and the caller learns of the failure from the result and the error text.
        fs::path partial = path;
        partial += ".tmp";
        std::ofstream(partial, std::ios::binary).write(bytes.data(), bytes.size() / 2);
        fs::remove(partial);
        *error = "cannot write " + path.string() + ": No space left on device";
        return false;
    };
    PersistenData::AddAnimalData(2, 2);
    PersistenData::records().settings->musicVolume = 0.9f;
    EXPECT_FALSE(PersistenData::SaveData());
    // The reason given by the write ends up in the log, while the player sees the general message.
    EXPECT_TRUE(engine::Log::Contains("No space left on device"));
    EXPECT_EQ(ReadBytes(Saved("settings_.zsv")), settingsBefore);
    EXPECT_EQ(ReadBytes(Saved("gamedata_.zsv")), progressBefore);
    EXPECT_EQ(shownFailures(), 1);
    EXPECT_FALSE(PersistenData::SaveSettings());
    EXPECT_EQ(shownFailures(), 2);

    // Only the progress file fails: the settings file already written is put back.
    host.writeFile = [](const fs::path& path, const std::string& bytes, std::string* error) {
        // Other files are really written, so this leaves the pair half done unless the save undoes
        // it.
        if (path.filename() == "gamedata_.zsv") {
            *error = "cannot replace " + path.string() + ": Read-only file system";
            return false;
        }
        return engine::WriteFileAtomically(path, bytes, error);
    };
    EXPECT_FALSE(PersistenData::SaveData());
    // The volume in memory is 0.9 by now, so settings that had not been put back would differ from
    // the earlier bytes.
    EXPECT_EQ(ReadBytes(Saved("settings_.zsv")), settingsBefore);
    EXPECT_EQ(ReadBytes(Saved("gamedata_.zsv")), progressBefore);
    EXPECT_EQ(shownFailures(), 3);

    // An unset hook falls back to the normal atomic write.
    host.writeFile = nullptr;
    PersistenData::records() = {};
    messages.clear();
    Load();
    EXPECT_TRUE(messages.empty());
    // The pair 2.2 was added after the last save that succeeded, so it is gone and just 1.1
    // returns.
    EXPECT_EQ(PersistenData::records().myAnimals,
              (std::vector<AnimalInfoData>{AnimalInfoData(1, 1, 1)}));
}

TEST_F(Saves, ShorterSaveReplacesTheWholeFile) {
    Load();
    // Gives 30 different pairs, from 0.34 to 29.5, so that the first file is clearly longer than
    // the second.
    for (int i = 0; i < 30; ++i) PersistenData::AddAnimalData(i, 34 - i);
    ASSERT_TRUE(PersistenData::SaveData());
    PersistenData::records().myAnimals.clear();
    ASSERT_TRUE(PersistenData::SaveData());
    // Comparing with a fresh encoding catches any tail of the longer save left behind the new
    // content.
    EXPECT_EQ(ReadBytes(Saved("gamedata_.zsv")),
              SaveFormat::Encode(*PersistenData::records().gameData));
}

TEST_F(Saves, SaveRoutineWaitsForTheLoadingPanel) {
    Load();
    host.loading = true;
    // A reference, so calls recorded later show up in it.
    const std::vector<std::string>& panel = host.panel;
    persistence->StartCoroutine(PersistenData::SaveRoutine(true, {"&SP=100"}));
    // Three steps with the panel busy must neither open it again nor write a file.
    Step(3);
    EXPECT_TRUE(panel.empty());
    EXPECT_FALSE(fs::exists(Saved("gamedata_.zsv")));
    host.loading = false;
    Step();
    EXPECT_EQ(panel, (std::vector<std::string>{"start", "finish"}));
    EXPECT_TRUE(fs::exists(Saved("gamedata_.zsv")));

    // With false the panel is left out, so its two calls stay two. No step follows, so the routine
    // must finish as it starts. Each save stamps the record twice, which makes four.
    persistence->StartCoroutine(PersistenData::SaveRoutine(false, {}));
    EXPECT_EQ(panel.size(), 2u);
    EXPECT_EQ(PersistenData::records().gameData->savesPerformeds, 4);
}

// Writing before a load would have no records to write, so the save reports false and creates no
// file.
TEST_F(Saves, NothingIsSavedBeforeTheRecordsAreLoaded) {
    EXPECT_FALSE(PersistenData::SaveData());
    EXPECT_FALSE(fs::exists(Saved("gamedata_.zsv")));
}

TEST_F(Saves, ASecondContextCopyDestroysItsPersistence) {
    host.alreadyExists = true;
    PersistenData* copy = engine::GameObject::Create("copy")->AddComponent<PersistenData>();
    // The pointer can still be asked after the component is destroyed, and the first one remains
    // the instance.
    EXPECT_FALSE(copy->alive());
    EXPECT_EQ(PersistenData::instance(), persistence);
}

}  // namespace
}  // namespace persistence_test
