#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "persistence/LevelCheck.h"
#include "persistence/SandboxLevelData.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

class PersistenData;

// The player's records of one run: the two save records as loaded, the owned animals as a
// working list, and the switches of the online service. One per game session.
struct PlayerRecords {
    // Loaded by LoadAllRoutine; absent until then.
    std::optional<GameData> gameData;
    std::optional<SavedSettings> settings;
    // The owned animals; gameData.packedAnimalList is their stored form.
    std::vector<AnimalInfoData> myAnimals;
    // Not read: the weight budget keeps its own limit.
    int maxWeight = 500;
    // Online switches; nothing turns them on.
    bool useServer = false;
    bool enableMP_switch = false;
    int onlineGamesID = 0;
    // A match-id request is out.
    bool checkingID = false;
    // Host of the online service, empty when none is configured.
    std::string serv_addr;
    // Saves that could not be written since the start (each one shown to the player).
    int failedSaves = 0;
    // The registered component (PersistenData::instance()).
    engine::Ref<PersistenData> component;
};

// The persistence object: the player's records (in the running session), the save files and
// the custom level files.
//
// Saving is safe against crashes and full disks: every file is written whole beside the old
// one and then put in its place, so a failed save leaves the previous file as it was. A save
// file that cannot be read (or whose digest does not match) is never deleted: it is kept
// beside the others as "<name>.unreadable-<yyyymmdd>", the player is told, and the game goes
// on with a new record.
class PersistenData : public engine::Behaviour {
  public:
    // The registered component, else the first one in the scene (null when there is none).
    static PersistenData* instance();

    // The player's records of the session the running engine belongs to.
    static PlayerRecords& records();

    // The player's id on the online service.
    static std::uint64_t ID() { return 0; }
    static std::string onlineUsername() { return ""; }

    // The save folder and the custom-level folder, created when missing.
    static std::filesystem::path persistentPath();
    static std::filesystem::path sandboxPath();
    static std::string settingFilename();
    static std::string gamedataFilename();

    // Reads one save file; a missing, unreadable or tampered file gives a new record.
    static SavedSettings ReadSavedSettings();
    static GameData ReadGameData();

    // Stamps the progress record, then writes the settings and the progress file. False
    // when a file could not be written (both old files are kept, the player is shown a red
    // message) or nothing is loaded.
    static bool SaveData();
    static bool SaveSettings();
    // Only through SaveData, which stamps the record first.
    static bool SaveGameData();

    // Reads the settings, then the progress record (started by the garage).
    static engine::Routine LoadAllRoutine();
    // Reads the progress record, rebuilds the owned list and raises "MoneyUpdated".
    static engine::Routine LoadGameDataRoutine();
    // Saves both files, under the loading panel when asked. The texts (request parameters
    // of the online service) are not used.
    static engine::Routine SaveRoutine(bool showLoadingScreen, std::vector<std::string> texts);

    static bool AddAnimalData(int bodyID, int headID);
    static bool AddOwnedAnimal(int bodyID, int headID);
    static bool RemoveAnimalData(int bodyID, int headID);
    static int GetOwnedCount(int bodyID, int headID);

    // Writes the level to its file in the custom-level folder; refused (false, with the
    // reason in `error`) when the level would not read back (LevelProblem) or its file name
    // would not stay a plain file of that folder.
    static bool SaveSandboxLevel(const SandboxLevelData& level, std::string* error = nullptr);
    // The level in that file, or none when it is missing, cannot be read or is refused.
    static std::optional<SandboxLevelData> ReadSandboxLevel(const std::filesystem::path& path);
    // Reads one level file and checks every value (LevelProblem). A link, a file that does
    // not parse or a level the game cannot hold is refused with its reason, told in the log;
    // the file is never changed. `bytes`, when given, receives the file as read.
    static LevelRead ReadSandboxLevelChecked(const std::filesystem::path& path,
                                             std::vector<std::uint8_t>* bytes = nullptr);
    // Every "*.zrn" entry of the custom-level folder: the levels, and the refused files.
    static LevelList ListSandboxLevels();
    // The levels of ListSandboxLevels.
    static std::vector<SandboxLevelData> ReadAllSandboxLevels();
    // Copies a level file from anywhere into the custom-level folder under the level's own
    // file name, once it reads and checks; a file of that name already there is never
    // replaced. The result names the file written, or the reason of the refusal.
    static LevelRead ImportSandboxLevel(const std::filesystem::path& file);
    // Deletes one level file of the custom-level folder. Only a plain "*.zrn" name is
    // accepted: nothing outside the folder can be named. False when refused or not deleted.
    static bool DeleteSandboxLevel(const std::string& fileName);
    // A name the level maker may use as a path.
    static bool IsValidPathName(const std::string& text);
    // A level file name that stays inside the custom-level folder.
    static bool IsSafeLevelFileName(const std::string& fileName);

    static std::string removeSpecialChar(const std::string& text);

    // Most level files listed at once.
    static constexpr std::size_t kMaxLevelFiles = 1000;

    void Awake() override;
};

}  // namespace zarnoth
