/*
 * Runs PersistenData's save and load against a real folder and starts the game again over the same
 * files to see what a player would find. Some saves are made in a forked child that ends at a
 * chosen write step; the parent then restarts and judges the files left behind by the records, the
 * messages shown, the log and the folder listing. Other tests put links, a FIFO, impossible values
 * or over-long names in the way. Restart clears the records, messages and log before loading, so
 * what is seen afterwards belongs to that start alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "PersistenceTestSupport.h"
#include "core/EventManager.h"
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

// Holds the persistence component and the helpers that load, restart and inspect the save folder.
class SaveSafety : public PersistenceTest {
  protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // A fixed date makes the names of files set aside predictable: they end in "20240314".
        engine::SystemInfo::SetDateProvider([] { return engine::LocalDate{2024, 3, 14}; });
        persistence = engine::GameObject::Create("CTools")->AddComponent<PersistenData>();
        engine::GameObject::Create("events")->AddComponent<EventManager>();
    }

    // Loading is a coroutine, so it is started on the component and then advanced by one Step. The
    // tests read the records right after this call and rely on the load being finished by then.
    void Load() {
        persistence->StartCoroutine(PersistenData::LoadAllRoutine());
        Step();
    }

    // A start of the game: new process state, then the garage's load.
    void Restart() {
        // Emptying the records first ensures that values seen after the load come from the disk
        // and not from memory.
        PersistenData::records() = {};
        persistence = engine::GameObject::Create("again")->AddComponent<PersistenData>();
        messages.clear();
        engine::Log::ClearCapture();
        Load();
    }

    fs::path Saves() const { return dataDir / "saves"; }

    // A directory iterator has no set order, so the names are sorted to compare with a written
    // list or an earlier listing.
    std::vector<std::string> Folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Saves()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Looks for an exact text in red among the messages. The type needs its namespace here because
    // this method's name hides it.
    bool Shown(const std::string& text) const {
        return std::any_of(messages.begin(), messages.end(), [&](const persistence_test::Shown& m) {
            return m.text == text && m.color == engine::Color::red();
        });
    }

    // The component made last, by SetUp or Restart; Load starts its coroutine on this one. The
    // game object owns it, not the fixture.
    PersistenData* persistence = nullptr;
};

// Ends the process at the n-th step of the writes of one save (never when n is 0), with the
// number of steps seen as its exit status.
class StopAtStep : public engine::WriteStepObserver {
  public:
    explicit StopAtStep(int n) : n_(n) {}
    void OnStep(const fs::path&, engine::WriteStep) override {
        // `seen` is raised before the comparison, so steps count from 1 and an n of 0 never
        // matches. _exit skips destructors, exit handlers and the flushing of buffers, which comes
        // close to a sudden stop.
        if (++seen == n_) ::_exit(0);
    }
    // Public because SaveInChild reports it in the exit status.
    int seen = 0;

  private:
    int n_;
};

// Saves (money, music volume) in a child process stopped at step `stopAt`; its exit status.
int SaveInChild(TestPersistence& host, int stopAt, int money, float music) {
    // The child gets its own copy of the records and the host, so what it changes there never
    // reaches the parent. Only the files are shared.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Static, so the lambda can use it without a capture. Only the child runs this line, so
        // each child builds it anew with its own stopAt.
        static StopAtStep stop(stopAt);
        // The files of a save all go through this hook and share one observer, so steps are
        // counted across files: with five steps per file, step 7 is the second step of the second
        // file.
        host.writeFile = [](const fs::path& path, const std::string& bytes, std::string* error) {
            return engine::WriteFileAtomically(path, bytes, error, &stop);
        };
        PersistenData::records().gameData->SP = money;
        PersistenData::records().settings->musicVolume = music;
        // The 100 below tells a finished save from a stopped one, which exits with 0: 15 steps
        // give 115. An exit status holds only 8 bits, so the count has to stay below 156.
        PersistenData::SaveData();
        ::_exit(100 + stop.seen);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which matches neither a stop nor a finished save.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveSafety, AStopAtAnyStepOfASaveLeavesTheOldPairTheNewPairOrAReportedMix) {
    Load();
    PersistenData::records().gameData->SP = 111;
    PersistenData::records().settings->musicVolume = 0.1f;
    ASSERT_TRUE(PersistenData::SaveData());
    // Keeps the bytes of the whole folder, journal included, so every round can start from the
    // same old save.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> old;
    for (const std::string& name : Folder()) old.emplace_back(name, ReadBytes(Saves() / name));

    // A run without a stop only counts the steps, 115 - 100 = 15. It does replace the old files
    // with the new pair, which is why the loop rebuilds the folder first.
    const int steps = SaveInChild(host, 0, 555, 0.9f) - 100;
    // The journal, the settings file and the progress file, five steps each.
    ASSERT_EQ(steps, 15);
    std::string outcomes;
    for (int stop = 1; stop <= steps; ++stop) {
        // Also clears away temporary files and copies left by the round before.
        fs::remove_all(Saves());
        fs::create_directories(Saves());
        for (const auto& [name, bytes] : old) WriteBytes(Saves() / name, bytes);
        // The parent's records still hold the outcome of the previous round. Without this load the
        // child would save on top of those instead of the old pair.
        Restart();
        // Status 0 shows that the child really reached this step; a save that ran to its end would
        // give 100 or more.
        ASSERT_EQ(SaveInChild(host, stop, 555, 0.9f), 0) << "step " << stop;

        Restart();
        const int money = PersistenData::records().gameData->SP;
        const float music = PersistenData::records().settings->musicVolume;
        const bool mixReported = Shown(Language::corruptedSave()) &&
                                 engine::Log::Contains("are from two different saves");
        // Exact comparison of floats is fine here, since the same bits are written and read back.
        if (money == 111 && music == 0.1f) {
            outcomes += 'o';
            EXPECT_FALSE(mixReported) << "step " << stop;
        } else if (money == 555 && music == 0.9f) {
            outcomes += 'n';
            EXPECT_FALSE(mixReported) << "step " << stop;
        } else {
            outcomes += 'm';
            EXPECT_TRUE(mixReported) << "step " << stop;
            // Both files stay, and copies of both are kept for the player.
            const std::vector<std::string> names = Folder();
            for (const char* kept :
                 {"settings_.zsv", "gamedata_.zsv", "settings_.zsv.mixed-20240314",
                  "gamedata_.zsv.mixed-20240314"}) {
                EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
            }
            EXPECT_TRUE(engine::Log::Contains(
                "copied aside: settings_.zsv as settings_.zsv.mixed-20240314, gamedata_.zsv as "
                "gamedata_.zsv.mixed-20240314; the game goes on with them as they are"))
                << "step " << stop;
            // Told once: the next start finds the pair whole and copies nothing more.
            Restart();
            EXPECT_FALSE(Shown(Language::corruptedSave())) << "step " << stop;
            EXPECT_FALSE(engine::Log::Contains("two different saves")) << "step " << stop;
            EXPECT_EQ(Folder(), names) << "step " << stop;
            // The mixed pair stays in use on later starts; it is not reset to defaults.
            EXPECT_EQ(PersistenData::records().gameData->SP, money);
        }
        // A temporary file of a stopped save does not stay behind.
        for (const std::string& name : Folder())
            EXPECT_FALSE(name.ends_with(".tmp")) << name << " at step " << stop;
    }
    // Old until the new settings file is in place, mixed until the progress file is too.
    EXPECT_EQ(outcomes, "oooooooommmmmnn");
}

TEST_F(SaveSafety, AFirstSaveStoppedBetweenItsFilesIsToldOnceNamingWhatWasKept) {
    Load();
    // Stopped once the new settings file is in place, before any progress file exists.
    ASSERT_EQ(SaveInChild(host, 10, 555, 0.9f), 0);
    Restart();
    EXPECT_TRUE(Shown(Language::corruptedSave()));
    EXPECT_TRUE(engine::Log::Contains(
        "copied aside: settings_.zsv as settings_.zsv.mixed-20240314; gamedata_.zsv is missing"));
    const std::vector<std::string> names = Folder();
    EXPECT_EQ(names, (std::vector<std::string>{"save_pair.txt", "settings_.zsv",
                                               "settings_.zsv.mixed-20240314"}));
    // Repeated starts must neither show the message again nor add another copy.
    for (int start = 0; start < 3; ++start) {
        Restart();
        EXPECT_TRUE(messages.empty()) << start;
        EXPECT_EQ(Folder(), names) << start;
    }
    // The settings are used even though their partner file is missing.
    EXPECT_EQ(PersistenData::records().settings->musicVolume, 0.9f);
}

TEST_F(SaveSafety, ALinkAtTheOldTemporaryNameIsLeftAloneAndTheSaveIsMade) {
    Load();
    ASSERT_TRUE(PersistenData::SaveData());
    const fs::path victim = dataDir / "victim.txt";
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    // These are the plain names a writer might pick for its temporary files. Opening one for
    // writing would follow the link and overwrite the victim.
    for (const char* name : {"settings_.zsv.tmp", "gamedata_.zsv.tmp", "save_pair.txt.tmp"})
        fs::create_symlink(victim, Saves() / name);
    PersistenData::records().gameData->SP = 4242;
    ASSERT_TRUE(PersistenData::SaveData());
    EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // symlink_status looks at the link itself, where status would follow it to the victim.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Saves() / "gamedata_.zsv.tmp")));
    Restart();
    EXPECT_EQ(PersistenData::records().gameData->SP, 4242);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SaveSafety, WhatIsNotAFileInPlaceOfASaveIsToldAndNeverWaitedOn) {
    fs::create_directories(Saves());
    // A FIFO would block a plain open until someone writes to it.
    ASSERT_EQ(::mkfifo((Saves() / "settings_.zsv").c_str(), 0644), 0);
    // The target is never created, so the link dangles.
    fs::create_symlink(Saves() / "moved-away.zsv", Saves() / "gamedata_.zsv");
    Load();
    EXPECT_TRUE(engine::Log::Contains("settings_.zsv: not a regular file"));
    EXPECT_TRUE(engine::Log::Contains("gamedata_.zsv is a link to a file that does not exist"));
    EXPECT_EQ(*PersistenData::records().settings, SavedSettings());
    EXPECT_EQ(PersistenData::records().gameData->SP, 100);
    // The FIFO is moved aside, the dangling link stays as the player made it.
    EXPECT_TRUE(Shown(Language::corruptedSave()));
    EXPECT_TRUE(fs::is_fifo(Saves() / "settings_.zsv.unreadable-20240314"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Saves() / "gamedata_.zsv")));

    // The date is fixed, so a second file set aside would want this same name; it is freed before
    // a folder takes the place of the settings.
    fs::remove(Saves() / "settings_.zsv.unreadable-20240314");
    fs::create_directory(Saves() / "settings_.zsv");
    Restart();
    EXPECT_TRUE(engine::Log::Contains("not a regular file"));
}

TEST_F(SaveSafety, ImpossibleValuesAreLeftOutWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SavedSettings settings;
    // Only the unit (4, 4) survives. The others have a head out of range, a negative body, an x
    // that is not a number and a z far off the field. The index in the log line below counts the
    // stored units, so the first one is [0].
    settings.deployedArmy = {DeployedUnit(3, 15400964, {1, 0, 2}), DeployedUnit(4, 4, {1, 0, 2}),
                             DeployedUnit(-1, 4, {0, 0, 0}), DeployedUnit(5, 5, {nan, 0, 1}),
                             DeployedUnit(6, 6, {1, 0, 1e9f})};
    // Volumes out of range are not cut to the nearest limit: 7.5 reads as 0.4 and -1 as 1.0.
    settings.musicVolume = 7.5f;
    settings.audioVolume = -1;
    const SavedSettings read = SaveFormat::DecodeSettings(SaveFormat::Encode(settings));
    EXPECT_EQ(read.deployedArmy, (std::vector<DeployedUnit>{DeployedUnit(4, 4, {1, 0, 2})}));
    EXPECT_EQ(read.musicVolume, 0.4f);
    EXPECT_EQ(read.audioVolume, 1.0f);
    EXPECT_TRUE(
        engine::Log::Contains("SavedSettings.deployedArmy[0].animal = (body 3, head "
                              "15400964) is impossible"));
    EXPECT_TRUE(engine::Log::Contains("SavedSettings.musicVolume"));

    SavedSettings huge;
    // One unit over the limit: the list is shortened to 2000 and logged, and the rest of the file
    // is still read.
    huge.deployedArmy.assign(SaveFormat::kMaxSavedUnits + 1, DeployedUnit(1, 1, {0, 0, 0}));
    EXPECT_EQ(SaveFormat::DecodeSettings(SaveFormat::Encode(huge)).deployedArmy.size(),
              SaveFormat::kMaxSavedUnits);
    EXPECT_TRUE(
        engine::Log::Contains("SavedSettings.deployedArmy holds 2001 records, more than "
                              "the 2000 the game reads"));

    GameData data{GameData::Stored{}};
    // Unlike the volumes, these are brought to the nearest allowed value: negative counts become
    // 0, and the progress becomes campaignMissionNumber + 1.
    data.SP = -5;
    data.Kills = -1;
    data._cmpPrgs = 15400964;
    const GameData progress = SaveFormat::DecodeGameData(SaveFormat::Encode(data));
    EXPECT_EQ(progress.SP, 0);
    EXPECT_EQ(progress.Kills, 0);
    EXPECT_EQ(progress._cmpPrgs, GameData::campaignMissionNumber + 1);

    SandboxLevelData level;
    Ondata wave;
    // Only {1, 2} is possible; 99 is no body and -7 no head. A bad animal costs its own slot and
    // not the wave.
    wave.enemyAnimals = {{1, 2}, {99, 1}, {1, -7}};
    wave.enemyDeployment = static_cast<ArmyPlaceType>(42);
    level.ondate.assign(SaveFormat::kMaxLevelWaves + 3, wave);
    level.music_index = -9;
    const SandboxLevelData readLevel = SaveFormat::DecodeLevel(SaveFormat::Encode(level));
    ASSERT_EQ(readLevel.ondate.size(), SaveFormat::kMaxLevelWaves);
    EXPECT_EQ(readLevel.ondate[0].enemyAnimals, (std::vector<Animal>{{1, 2}}));
    EXPECT_EQ(readLevel.ondate[0].enemyDeployment, ArmyPlaceType::custom);
    EXPECT_EQ(readLevel.music_index, -1);
    level.map = static_cast<PlacerStateType>(placerStateTypeCount);
    EXPECT_THROW(SaveFormat::DecodeLevel(SaveFormat::Encode(level)), SaveFileError);
}

TEST_F(SaveSafety, LevelFileNamesLeaveRoomForTheTemporaryName) {
    const std::string longest(engine::kMaxAtomicFileName - 5, 'a');  // "_" and ".zrn" added
    SandboxLevelData level("", 0, longest, "03/14/2024", PlacerStateType::castle, -1, {});
    ASSERT_EQ(level.fileName().size(), engine::kMaxAtomicFileName);
    EXPECT_TRUE(PersistenData::SaveSandboxLevel(level));
    // 255 bytes is a usual limit for a file name, so such a level could be stored itself but not
    // under a longer temporary name. Hence the limit lies lower, and names of 252 and 255 are
    // refused along with the first one past it.
    for (std::size_t size : {engine::kMaxAtomicFileName + 1, std::size_t{252}, std::size_t{255}}) {
        level.levelName = std::string(size - 5, 'b');
        EXPECT_FALSE(PersistenData::IsSafeLevelFileName(level.fileName())) << size;
        EXPECT_FALSE(PersistenData::SaveSandboxLevel(level)) << size;
    }
    // Line breaks, the escape character and DEL are refused even though the file system would
    // accept them.
    for (const char* name : {"a\nb.zrn", "a\rb.zrn", "\x1b[31m.zrn", "a\x7f.zrn"})
        EXPECT_FALSE(PersistenData::IsSafeLevelFileName(name)) << name;
    // Only the level with the longest allowed name was stored; none of the refused saves left a
    // readable level behind.
    EXPECT_EQ(PersistenData::ReadAllSandboxLevels().size(), 1u);
}

}  // namespace
}  // namespace persistence_test
