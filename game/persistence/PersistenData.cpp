/*
 * Keeps the player's settings, progress and custom levels on disk and holds the loaded records in
 * the running session. Loading compares the two save files with a journal of their digests, then
 * reads the settings and after them the progress, from which the owned-animal list is rebuilt.
 * Saving needs those records in memory: it encodes them to bytes, writes the journal and then the
 * files, and tells the player when a write fails. Level files take a separate path: each is
 * checked for its file type, its format and its values before a level is handed out, and the
 * folder listing and the import both build on that one check.
 */
#include "persistence/PersistenData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "core/EventManager.h"
#include "core/SessionPart.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SystemInfo.h"
#include "localisation/Language.h"
#include "persistence/PersistenceSeams.h"
#include "persistence/SaveFormat.h"
#include "persistence/SavePair.h"

namespace zarnoth {

namespace fs = std::filesystem;

namespace {

// Characters a file name may not hold here, besides the backslash that IsValidPathName
// treats as a folder separator.
constexpr std::string_view kInvalidNameChars("\0/\n\t*|\"<>", 9);

// A folder of the data folder. When the data folder cannot be made the path is still the
// one inside it (never one of the working directory), so what is read there is nothing and
// what is written there fails, naming it; with no data folder at all it throws.
fs::path FolderIn(const char* name) {
    fs::path folder;
    try {
        // Making the path and making the folder fail separately: an exception from the data folder
        // lands in the catch below, while a failure to create the subfolder is only logged further
        // down.
        folder = engine::DataFolder::Path() / name;
    } catch (const std::exception& e) {
        const fs::path location = engine::DataFolder::Location();
        if (location.empty()) throw;
        engine::Log::Error(std::string("Error: ") + e.what());
        return location / name;
    }
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error, so this
    // can run on each call.
    fs::create_directories(folder, ec);
    if (ec) engine::Log::Error("Error: cannot create " + folder.string() + ": " + ec.message());
    return folder;
}

// Larger than any save file.
constexpr std::size_t kMaxSaveSize = SaveFormat::kMaxFileSize;

bool Exists(const fs::path& path) {
    std::error_code ec;
    // Looks at the entry itself without following links, so a link to nothing counts as existing
    // and SetAside does not choose its name. A status that cannot be read counts as not existing.
    return fs::exists(fs::symlink_status(path, ec));
}

// True when a file stands at `path` to be read; a link to nothing is told in the log.
bool ReadableEntry(const fs::path& path) {
    switch (engine::StateOf(path)) {
        case engine::FileState::Missing:
            return false;
        case engine::FileState::DanglingLink:
            engine::Log::Warning(path.string() +
                                 " is a link to a file that does not exist; it is read as no file");
            return false;
        case engine::FileState::Present:
            return true;
    }
    // Reached only for a value outside the three cases; such an entry is treated as no file.
    return false;
}

std::optional<std::string> CurrentBytes(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A read that fails for whatever reason becomes nullopt and its error text is dropped, so
    // callers cannot tell the reasons apart.
    if (!engine::ReadRegularFile(path, kMaxSaveSize, bytes, error)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

// Only logs a failure. The message to the player and the failure count are left to the public save
// functions, so one save that fails in several writes is told once.
bool WriteFile(const fs::path& path, const std::string& data) {
    std::string error;
    if (PersistenceHost::Get().WriteFile(path, data, &error)) return true;
    engine::Log::Error("Error: the save was not written, the previous file is kept: " +
                       (error.empty() ? path.string() : error));
    return false;
}

std::string BytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Called at most once for a failed save, whichever of its writes failed, so the counter counts
// saves and not files.
void ReportSaveFailure() {
    ++PersistenData::records().failedSaves;
    PostMessage(Language::saveFailed(), engine::Color::red());
}

// Writes the settings file, the progress file or both as one state: the journal first,
// then the files; when the second file fails, the first is put back as it was.
bool WritePair(const std::optional<std::string>& newSettings,
               const std::optional<std::string>& newProgress) {
    const fs::path folder = PersistenData::persistentPath();
    const fs::path settingsPath = folder / PersistenData::settingFilename();
    const fs::path progressPath = folder / PersistenData::gamedataFilename();
    // The old bytes are read before anything is written: they give the "before" digests and are
    // what the settings file is restored from if the progress write fails.
    const std::optional<std::string> oldSettings = CurrentBytes(settingsPath);
    const std::optional<std::string> oldProgress = CurrentBytes(progressPath);
    const SavePairState before{SavePair::DigestOf(oldSettings), SavePair::DigestOf(oldProgress)};
    // A file that is not part of this save keeps its old digest in the "after" state. With digests
    // A and B on disk, saving only new settings C journals before (A, B) and after (C, B).
    const SavePairState after{newSettings ? SavePair::DigestOf(newSettings) : before.settings,
                              newProgress ? SavePair::DigestOf(newProgress) : before.progress};
    // The journal has to come first: if the game stops between the two files, CheckPair can
    // compare the disk with both states. If the journal itself cannot be written, neither save
    // file is touched.
    if (!WriteFile(folder / SavePair::kJournalName, SavePair::Encode(before, after))) return false;
    if (newSettings && !WriteFile(settingsPath, *newSettings)) return false;
    if (newProgress && !WriteFile(progressPath, *newProgress)) {
        // With the settings already replaced, the old ones go back so that the disk matches the
        // "before" state again. When there was no settings file earlier, the new one is removed
        // instead.
        if (newSettings) {
            std::error_code ec;
            const bool restored =
                oldSettings ? WriteFile(settingsPath, *oldSettings) : fs::remove(settingsPath, ec);
            if (!restored) {
                engine::Log::Error("Error: " + settingsPath.string() +
                                   " is newer than the progress file beside it");
            }
        }
        return false;
    }
    return true;
}

// Moves (or copies) a save file out of the way as "<name>.<tag>-<yyyymmdd>", so the next
// save does not overwrite what the player had. The name it is kept as, empty on failure.
std::string SetAside(const fs::path& path, const std::string& tag = "unreadable",
                     bool copy = false) {
    const engine::LocalDate today = engine::SystemInfo::Today();
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", today.year, today.month, today.day);
    fs::path aside = path;
    // The += of a path appends plain text without a separator, so the kept file stays in the same
    // folder, beside the original.
    aside += "." + tag + "-" + stamp;
    // The first file kept on a day has no number and the next ones get "-2", "-3" and so on, so a
    // second damaged save of the same day does not take the name of the first.
    for (int n = 2; Exists(aside) && n < 1000; ++n) {
        aside = path;
        aside += "." + tag + "-" + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    if (copy) {
        // Without copy options, copy_file reports an error when the target exists rather than
        // overwriting it.
        fs::copy_file(path, aside, ec);
    } else {
        fs::rename(path, aside, ec);
    }
    if (ec) {
        engine::Log::Error("Error: cannot keep " + path.string() + " aside: " + ec.message());
        return {};
    }
    engine::Log::Warning("The save " + path.string() + " is kept as " + aside.filename().string());
    return aside.filename().string();
}

// After a crash between the two files of a save, the settings file and the progress file
// are from two different saves: a copy of each is kept aside, the player is told once, and
// both are still used. The journal then names the pair as it now is, so the next start
// finds it whole and neither tells nor copies again.
void CheckPair() {
    const fs::path folder = PersistenData::persistentPath();
    for (const std::string& name :
         {PersistenData::settingFilename(), PersistenData::gamedataFilename(),
          std::string(SavePair::kJournalName)}) {
        // Runs before the journal is looked at, so temporaries of an interrupted write are cleared
        // even when there is no journal to judge by.
        engine::RemoveStaleTemporaries(folder / name);
    }
    const fs::path journalPath = folder / SavePair::kJournalName;
    const std::optional<std::string> journal = CurrentBytes(journalPath);
    // Without a readable journal there is nothing to compare the files with, and they are used as
    // they stand.
    if (!journal) return;
    SavePairState before, after;
    if (!SavePair::Decode(*journal, before, after)) {
        engine::Log::Warning("The save journal " + journalPath.string() +
                             " is not one; it is ignored");
        return;
    }
    const fs::path settingsPath = folder / PersistenData::settingFilename();
    const fs::path progressPath = folder / PersistenData::gamedataFilename();
    const SavePairState now = SavePair::OnDisk(settingsPath, progressPath);
    // Mixed and Unknown leave the switch by break and reach the journal rewrite below; NoJournal
    // and Whole return at once and leave the journal as it is.
    switch (SavePair::Judge(now, before, after)) {
        case SavePair::Verdict::Mixed: {
            std::string kept, missing;
            for (const fs::path& file : {settingsPath, progressPath}) {
                const std::string name = file.filename().string();
                // A missing file cannot be copied, so it is named separately in the log message. A
                // file whose copy failed appears in neither list, as SetAside has already logged
                // it.
                if (!Exists(file)) {
                    missing += (missing.empty() ? "" : " and ") + name;
                } else if (const std::string aside = SetAside(file, "mixed", true);
                           !aside.empty()) {
                    kept += (kept.empty() ? "" : ", ") + name + " as " + aside;
                }
            }
            engine::Log::Error(
                "Error: " + settingsPath.filename().string() + " and " +
                progressPath.filename().string() +
                " are from two different saves (a save was stopped between them); " +
                (kept.empty() ? std::string("no copy could be kept") : "copied aside: " + kept) +
                (missing.empty() ? "" : "; " + missing + " is missing") +
                "; the game goes on with them as they are");
            PostMessage(Language::corruptedSave(), engine::Color::red());
            break;
        }
        case SavePair::Verdict::Unknown:
            engine::Log::Info("The save files were changed since the game last saved them");
            break;
        case SavePair::Verdict::NoJournal:
        case SavePair::Verdict::Whole:
            return;
    }
    // Using the present state as both "before" and "after" describes a save that is complete, with
    // no write pending.
    if (!WriteFile(journalPath, SavePair::Encode(now, now)))
        engine::Log::Error("Error: the save journal " + journalPath.string() +
                           " is not brought up to date; the next start tells the same again");
}

// Moves the file away rather than copying it, which frees its name: the next save writes a new
// file there and the damaged one stays under its kept name.
void ReportCorruption(const fs::path& path, const std::string& why) {
    engine::Log::Error("Error: " + path.filename().string() + ": " + why);
    SetAside(path);
    PostMessage(Language::corruptedSave(), engine::Color::red());
}

// Takes an unsigned char because isspace is undefined for negative values, which a plain char
// holding a non-ASCII byte can have.
bool IsBlank(unsigned char c) {
    return std::isspace(c) != 0;
}

// Line feeds, tabs, escapes and the like: never part of a name the player can see.
bool IsControl(char c) {
    // Without the cast, a signed char holding a UTF-8 byte such as 0xC3 would be -61, fall below
    // 0x20 and make accented names count as control characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

}  // namespace

PlayerRecords& PersistenData::records() {
    return SessionPart<PlayerRecords>();
}

PersistenData* PersistenData::instance() {
    // The records belong to the session of the running engine, so the engine is tested before
    // records() is called.
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Ref<PersistenData>& component = records().component;
    // The scene is searched only while no component is registered; the result is stored, so later
    // calls skip the search.
    if (!component) component = engine::FindObjectOfType<PersistenData>();
    return component.get();
}

void PersistenData::Awake() {
    if (PersistenceHost::Get().AlreadyExists()) {
        engine::Destroy(this);
        // Returning here keeps the surplus component from replacing the registered one in the
        // records.
        return;
    }
    records().component = this;
}

fs::path PersistenData::persistentPath() {
    return FolderIn("saves");
}

fs::path PersistenData::sandboxPath() {
    return FolderIn("custom_levels");
}

std::string PersistenData::settingFilename() {
    // The user name is cleaned first, so a slash or backslash in it cannot turn the file name into
    // a path to another folder.
    return "settings_" + removeSpecialChar(onlineUsername()) + ".zsv";
}

std::string PersistenData::gamedataFilename() {
    return "gamedata_" + removeSpecialChar(onlineUsername()) + ".zsv";
}

// Falls back to default settings both when the file is missing and when it cannot be decoded, but
// only the second case is reported and has its file moved aside. A missing file is the normal
// state before the first save.
SavedSettings PersistenData::ReadSavedSettings() {
    const std::string name = settingFilename();
    const fs::path path = persistentPath() / name;
    if (!ReadableEntry(path)) {
        engine::Log::Debug(name + " does not exist yet");
        return SavedSettings();
    }
    engine::Log::Debug(name + " exists");
    try {
        return SaveFormat::DecodeSettings(SaveFormat::ReadFileBytes(path));
    } catch (const SaveFileError& e) {
        ReportCorruption(path, e.what());
        return SavedSettings();
    }
}

GameData PersistenData::ReadGameData() {
    const fs::path path = persistentPath() / gamedataFilename();
    if (ReadableEntry(path)) {
        try {
            GameData data = SaveFormat::DecodeGameData(SaveFormat::ReadFileBytes(path));
            // A true result here means that the check failed: the record is returned only on
            // false, and true leads to the corruption report and a new record.
            if (!data.isValidationSTR()) return data;
            ReportCorruption(path, "the digest does not match the owned animals");
        } catch (const SaveFileError& e) {
            ReportCorruption(path, e.what());
        }
    }
    return GameData();
}

bool PersistenData::SaveData() {
    PlayerRecords& player = records();
    // Both records must be loaded, since the pair is written as one state. This refusal is logged
    // but not counted as a failed save or shown to the player.
    if (!player.gameData || !player.settings) {
        engine::Log::Warning("Nothing to save: the save records are not loaded.");
        return false;
    }
    player.gameData->SetSteamAchievement();
    // Both records are turned into bytes before WritePair touches the disk, so an exception while
    // encoding leaves the files as they were.
    const std::string settingsBytes = BytesOf(SaveFormat::Encode(*player.settings));
    // The progress file gets its own stamp, as a write of it alone would.
    player.gameData->SetSteamAchievement();
    const std::string progressBytes = BytesOf(SaveFormat::Encode(*player.gameData));
    if (WritePair(settingsBytes, progressBytes)) return true;
    ReportSaveFailure();
    return false;
}

bool PersistenData::SaveSettings() {
    const std::optional<SavedSettings>& settings = records().settings;
    if (!settings) return false;
    // The nullopt leaves the progress file alone, while the journal still records its current
    // digest beside the new settings.
    if (WritePair(BytesOf(SaveFormat::Encode(*settings)), std::nullopt)) return true;
    ReportSaveFailure();
    return false;
}

bool PersistenData::SaveGameData() {
    std::optional<GameData>& gameData = records().gameData;
    // With no record loaded it returns false silently; writing an empty record here would replace
    // real progress.
    if (!gameData) return false;
    gameData->SetSteamAchievement();
    if (WritePair(std::nullopt, BytesOf(SaveFormat::Encode(*gameData)))) return true;
    ReportSaveFailure();
    return false;
}

engine::Routine PersistenData::LoadAllRoutine() {
    // Must run before the files are read: reading moves a damaged file aside, and the comparison
    // with the journal would then see a missing file.
    CheckPair();
    records().settings = ReadSavedSettings();
    // The settings were assigned just above, so they are present even when the file was missing;
    // the default volume is applied then.
    engine::AudioListener::SetVolume(records().settings->audioVolume);
    // Awaited, so this routine finishes only once the progress record and the animal list are in
    // place.
    co_await LoadGameDataRoutine();
}

engine::Routine PersistenData::LoadGameDataRoutine() {
    PlayerRecords& player = records();
    player.gameData = ReadGameData();
    // Replaces the whole working list, so animals added or removed in memory since the last load
    // are dropped.
    player.myAnimals = player.gameData->GetMyAnimals();
    // Cleared in memory only; the file keeps the old flag until the progress is next saved.
    if (player.gameData->isNewPlayer) player.gameData->isNewPlayer = false;
    // Raised last, so listeners that read the records find the newly loaded values.
    EventManager::Raise(&EventManager::moneyUpdated);
    co_return;
}

// Waits frame by frame until any loading already under way has ended, so that two users of the
// loading panel do not overlap. The result of SaveData is not passed on, as a failed write is
// reported inside it.
engine::Routine PersistenData::SaveRoutine(bool showLoadingScreen, std::vector<std::string>) {
    if (showLoadingScreen) {
        while (IsLoading()) co_await engine::NextFrame{};
        StartLoading();
    }
    SaveData();
    // Runs whether or not the save worked, so a failed write does not leave the panel open.
    if (showLoadingScreen) LoadingFinish();
}

// Changes only the working list in memory. Adding body 3 with head 5 to an empty list makes one
// entry with count 1; adding the pair again raises that entry's count and makes no second one.
bool PersistenData::AddAnimalData(int bodyID, int headID) {
    std::vector<AnimalInfoData>& myAnimals = records().myAnimals;
    for (AnimalInfoData& entry : myAnimals) {
        if (entry._animal.bodyID == bodyID && entry._animal.headID == headID) {
            CountUp(entry._count);
            return true;
        }
    }
    myAnimals.emplace_back(bodyID, headID, 1);
    return true;
}

bool PersistenData::AddOwnedAnimal(int bodyID, int headID) {
    return AddAnimalData(bodyID, headID);
}

bool PersistenData::RemoveAnimalData(int bodyID, int headID) {
    std::vector<AnimalInfoData>& myAnimals = records().myAnimals;
    auto entry = std::find_if(myAnimals.begin(), myAnimals.end(), [&](const AnimalInfoData& a) {
        return a._animal.bodyID == bodyID && a._animal.headID == headID;
    });
    if (entry == myAnimals.end()) return false;
    // A count of 2 drops to 1 and the entry stays; a count of 1 drops to 0 and the entry is
    // erased, so removal leaves no entry with a count below 1.
    if (--entry->_count < 1) myAnimals.erase(entry);
    return true;
}

int PersistenData::GetOwnedCount(int bodyID, int headID) {
    // Sums over all matching entries, not just the first, in a wider type so the sum does not
    // overflow an int. Two entries of 2,000,000,000 add up to 4,000,000,000 and are returned as
    // 2,147,483,647.
    long long count = 0;
    for (const AnimalInfoData& entry : records().myAnimals) {
        if (entry._animal.bodyID == bodyID && entry._animal.headID == headID) count += entry._count;
    }
    return static_cast<int>(std::clamp<long long>(count, INT32_MIN, INT32_MAX));
}

bool PersistenData::IsSafeLevelFileName(const std::string& fileName) {
    constexpr std::string_view kExtension = ".zrn";
    // The name needs at least one character before the extension: ".zrn" has 4 characters and is
    // refused, "a.zrn" has 5 and passes.
    if (fileName.size() <= kExtension.size() || fileName.size() > engine::kMaxAtomicFileName)
        return false;
    if (std::any_of(fileName.begin(), fileName.end(), IsControl)) return false;
    if (!fileName.ends_with(kExtension)) return false;
    // The length of 3 is given explicitly because the set ends in a null character, which a plain
    // string literal would cut off.
    return fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           fileName != "." && fileName != "..";
}

bool PersistenData::SaveSandboxLevel(const SandboxLevelData& level, std::string* error) {
    // Checked before the file is touched, so a level that would be refused on reading never
    // replaces a good file. This is reported through `error` and the log, not as a failed save.
    if (const std::string problem = LevelProblem(level); !problem.empty()) {
        engine::Log::Error("Error: the level is not saved: " + problem);
        if (error) *error = problem;
        return false;
    }
    std::string writeError;
    const fs::path path = sandboxPath() / level.fileName();
    // Calls the host directly rather than the local WriteFile, because the error text is also
    // needed for the caller.
    if (PersistenceHost::Get().WriteFile(path, BytesOf(SaveFormat::Encode(level)), &writeError))
        return true;
    engine::Log::Error("Error: the save was not written, the previous file is kept: " +
                       (writeError.empty() ? path.string() : writeError));
    if (error) *error = writeError.empty() ? "cannot write " + path.string() : writeError;
    ReportSaveFailure();
    return false;
}

std::optional<SandboxLevelData> PersistenData::ReadSandboxLevel(const fs::path& path) {
    return ReadSandboxLevelChecked(path).level;
}

LevelRead PersistenData::ReadSandboxLevelChecked(const fs::path& path,
                                                 std::vector<std::uint8_t>* bytes) {
    LevelRead read{path, std::nullopt, {}};
    // Fills in the reason and returns a copy of the result. The level is stored only after the
    // last check, so a refused result holds none.
    auto refuse = [&](const std::string& why) {
        read.error = path.string() + ": " + why;
        engine::Log::Warning("The level file " + path.string() + " is refused: " + why +
                             "; it is left out of the levels and kept as it is");
        return read;
    };
    std::error_code ec;
    // The status is that of the entry itself; following the link here would hide it from the link
    // test below.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) {
        engine::Log::Warning("File " + path.string() + " doesn't exist!");
        read.error = path.string() + ": no such file";
        return read;
    }
    // A link could name any file of the machine.
    if (fs::is_symlink(status)) return refuse("it is a link; levels are read from plain files");
    if (!fs::is_regular_file(status)) return refuse("it is not a regular file");
    std::vector<std::uint8_t> content;
    SandboxLevelData level;
    try {
        content = SaveFormat::ReadFileBytes(path);
        level = SaveFormat::DecodeLevelAsStored(content);
    } catch (const SaveFileError& e) {
        return refuse(std::string("it is not a level file that can be read (") + e.what() + ")");
    }
    // A file can decode without error and still hold values the game does not accept, so the
    // content is checked separately from the format.
    if (const std::string problem = LevelProblem(level); !problem.empty()) return refuse(problem);
    read.level = std::move(level);
    // Handed over only on success; after a refusal the caller's buffer is unchanged.
    if (bytes) *bytes = std::move(content);
    return read;
}

LevelList PersistenData::ListSandboxLevels() {
    const fs::path folder = sandboxPath();
    std::vector<fs::path> files;
    std::error_code ec;
    // Uses the error_code forms throughout, so a folder that cannot be read does not throw. An
    // error ends the loop, is logged below, and the names found so far are still listed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only the name is tested, and case counts: "A.ZRN" is skipped. A folder or link with a
        // matching name is collected and then refused by the check.
        if (it->path().filename().string().ends_with(".zrn")) files.push_back(it->path());
    }
    if (ec) engine::Log::Error("Error: cannot list " + folder.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes the list, and the choice of files when there
    // are too many, the same each time.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxLevelFiles) {
        engine::Log::Warning("Only the first " + std::to_string(kMaxLevelFiles) + " of " +
                             std::to_string(files.size()) + " level files are listed");
        // The cut comes before any file is opened, so refused files use up places too: of 1200
        // names the last 200 are never read.
        files.resize(kMaxLevelFiles);
    }
    LevelList list;
    for (const fs::path& file : files) {
        LevelRead read = ReadSandboxLevelChecked(file);
        // The menu saves and deletes a level under its own file name: a renamed copy would
        // be listed twice or never go away.
        if (read.ok() && read.level->fileName() != file.filename().string()) {
            read.error = file.string() + ": it holds the level \"" + read.level->levelName +
                         "\", whose file is " + read.level->fileName() +
                         "; add it with `zarnoth levels import`";
            engine::Log::Warning("The level file " + file.string() + " is refused: " + read.error +
                                 "; it is left out of the levels and kept as it is");
            read.level.reset();
        }
        (read.ok() ? list.levels : list.refused).push_back(std::move(read));
    }
    return list;
}

std::vector<SandboxLevelData> PersistenData::ReadAllSandboxLevels() {
    std::vector<SandboxLevelData> levels;
    // The loop keeps the temporary LevelList alive until it ends, so moving the levels out of it
    // is sound. Refused files are dropped here, having been logged already.
    for (LevelRead& read : ListSandboxLevels().levels) levels.push_back(std::move(*read.level));
    return levels;
}

LevelRead PersistenData::ImportSandboxLevel(const fs::path& file) {
    std::vector<std::uint8_t> bytes;
    // Keeps the bytes that were checked and later writes exactly these, so a change to the source
    // file after the check cannot reach the level folder.
    LevelRead read = ReadSandboxLevelChecked(file, &bytes);
    if (!read.ok()) return read;
    auto refuse = [&](const std::string& why) {
        read.level.reset();
        read.error = why;
        engine::Log::Warning("The level file " + file.string() + " is not imported: " + why);
        return read;
    };
    // A level this game cannot play would only be refused when it is started.
    if (!read.level->IsPlayable())
        return refuse(file.string() + ": the level needs game version " +
                      std::to_string(read.level->gameVersionNeeded) + "; this game is version " +
                      std::to_string(PersistenceHost::Get().GameVersion()));
    // The name comes from the level and not from the source file, which is what ListSandboxLevels
    // demands of each file it accepts.
    const fs::path target = sandboxPath() / read.level->fileName();
    std::string error;
    // Each import writes a temporary file of its own and links it in under the level's
    // name, which fails rather than replace a file that is there or appeared meanwhile.
    switch (engine::CreateFileAtomically(target, BytesOf(bytes), &error)) {
        case engine::CreateResult::Created:
            break;
        case engine::CreateResult::AlreadyThere:
            return refuse("a level named \"" + read.level->levelName + "\" is already there (" +
                          target.string() + "); it is not replaced");
        case engine::CreateResult::Failed:
            return refuse(error);
    }
    // Until here the result named the source; from now on it names the copy in the level folder.
    read.file = target;
    engine::Log::Info("The level file " + file.string() + " is imported as " + target.string());
    return read;
}

bool PersistenData::DeleteSandboxLevel(const std::string& fileName) {
    // Has to precede the join below: appending an absolute path with / would replace the folder,
    // and a name with separators could lead out of it.
    if (!IsSafeLevelFileName(fileName)) {
        engine::Log::Error("Error: \"" + fileName +
                           "\" is not a level file of the custom-level folder; nothing deleted");
        return false;
    }
    const fs::path path = sandboxPath() / fileName;
    std::error_code ec;
    // Removing a file that is not there gives false without an error, so the caller gets false and
    // nothing is logged.
    const bool removed = fs::remove(path, ec);
    if (ec) engine::Log::Error("Error: cannot delete " + path.string() + ": " + ec.message());
    return removed;
}

bool PersistenData::IsValidPathName(const std::string& text) {
    // Refuses the empty text as well, because all_of is true for an empty range.
    if (std::all_of(text.begin(), text.end(), [](char c) { return IsBlank(c); })) return false;
    std::string path = text;
    if (path.size() >= 2 && path[1] == ':') {
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        // A drive needs a letter, a backslash and at least one character after it: "C:\a" passes
        // and leaves "a" for the checks below, while "C:\" and "C:a" are refused.
        if (path.size() < 4 || drive < 'a' || drive > 'z' || path[2] != '\\') return false;
        path.erase(0, 3);
    }
    // Drops one of two leading backslashes so that a network path survives the double-backslash
    // test below: "\\host\share" becomes "\host\share". Three in a row still leave two and are
    // refused.
    if (path.starts_with("\\\\")) path.erase(0, 1);
    if (path.empty() || path.back() == '\\') return false;
    if (IsBlank(path.front()) || IsBlank(path.back())) return false;
    if (path.find("\\\\") != std::string::npos) return false;
    if (std::any_of(path.begin(), path.end(), IsControl)) return false;
    return path.find_first_of(kInvalidNameChars) == std::string::npos;
}

// Drops the listed characters without putting anything in their place, then removes a dot at the
// end: "a/b*." becomes "ab". The dot is tested last because dropping characters can bring one to
// the end.
std::string PersistenData::removeSpecialChar(const std::string& text) {
    if (text.empty()) return text;
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (std::string_view("/\\\n\t*|\"<>").find(c) == std::string_view::npos) result += c;
    }
    if (!result.empty() && result.back() == '.') result.pop_back();
    return result;
}

}  // namespace zarnoth
