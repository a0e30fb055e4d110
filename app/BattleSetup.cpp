/*
 * Builds the state a battle starts from, on disk and in memory. A RunFolder has to stand first,
 * because it points the engine's data folder at the run's directory, and the record functions work
 * in whichever data folder is current. PrepareRecords turns the options' army into deployed units
 * and an owned list, saves them and carries on from what it reads back, while LoadRecords takes
 * saves that are already there. FillMatchRecord and BeginBattleAt write shared game and engine
 * state, overwriting what an earlier battle left in it.
 */
#include "BattleSetup.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>

#include "army/AnimalPlacer.h"
#include "context/BattleSpeed.h"
#include "context/CTools.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace zarnoth_commands {

namespace {

// Distance between two units of the player's army in its grid.
constexpr float kGridSpacing = 2.5f;

// One owned-list entry per pair of the army, with as many copies as the army holds.
std::vector<zarnoth::AnimalInfoData> OwnedList(const std::vector<zarnoth::Animal>& army) {
    std::vector<zarnoth::AnimalInfoData> owned;
    for (const zarnoth::Animal& a : army) {
        // Entries keep the order in which a pair first appears: an army of A, B, A gives A with a
        // count of 2, then B with 1.
        auto it =
            std::find_if(owned.begin(), owned.end(), [&](const auto& e) { return e._animal == a; });
        if (it == owned.end())
            owned.emplace_back(a.bodyID, a.headID, 1);
        else
            ++it->_count;
    }
    return owned;
}

}  // namespace

std::vector<std::filesystem::path> SavesIn(const std::filesystem::path& dataDir) {
    const std::filesystem::path folder = dataDir / "saves";
    std::vector<std::filesystem::path> found;
    for (const std::string& name :
         {zarnoth::PersistenData::settingFilename(), zarnoth::PersistenData::gamedataFilename()}) {
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a save. With the error_code form a missing folder gives an empty list instead of an
        // exception.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec)))
            found.push_back(folder / name);
    }
    return found;
}

std::vector<zarnoth::DeployedUnit> ArmyGrid(const std::vector<zarnoth::Animal>& army,
                                            zarnoth::ArmyPlaceType formation) {
    const int n = static_cast<int>(army.size());
    if (formation != zarnoth::ArmyPlaceType::custom) {
        std::vector<zarnoth::DeployedUnit> units;
        for (int i = 0; i < n; ++i)
            units.emplace_back(army[static_cast<std::size_t>(i)].bodyID,
                               army[static_cast<std::size_t>(i)].headID,
                               zarnoth::AnimalPlacer::GetFormationPosition(formation, i, n));
        return units;
    }
    // A near-square grid: 5 units give ceil(2.24) = 3 columns and (5 + 2) / 3 = 2 rows. An empty
    // army gives 1 column and 0 rows, and the max calls keep both divisors below from being zero.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    const int rows = (n + columns - 1) / columns;
    // Narrower rows for big armies, so the grid stays inside the placing area.
    const float spacing =
        std::min({kGridSpacing, 2.0f * zarnoth::AnimalPlacer::placeLimitsX / columns,
                  2.0f * zarnoth::AnimalPlacer::placeLimitsY / std::max(1, rows)});
    std::vector<zarnoth::DeployedUnit> units;
    for (int i = 0; i < n; ++i) {
        // Subtracting half the span centres the grid on the origin: 3 columns at a spacing of 2.5
        // stand at -2.5, 0 and 2.5. A part-filled last row still starts at the left column.
        const float x = (static_cast<float>(i % columns) - 0.5f * (columns - 1)) * spacing;
        const float z = (static_cast<float>(i / columns) - 0.5f * (rows - 1)) * spacing;
        units.emplace_back(army[i].bodyID, army[i].headID, engine::Vector3(x, 0, z));
    }
    return units;
}

BattleStart TakeBattleStart() {
    const engine::TimeState& t = engine::Engine::Current().time();
    // These values go in by position, so their order has to follow the fields of BattleStart.
    return {t.time,
            t.unscaledTime,
            t.fixedTime,
            t.realtime,
            t.fixedAccumulator,
            t.frameCount,
            engine::Screen::width(),
            engine::Screen::height()};
}

void BeginBattleAt(const BattleStart& start, std::uint32_t seed) {
    engine::TimeState& t = engine::Engine::Current().time();
    t.time = start.time;
    t.unscaledTime = start.unscaledTime;
    t.fixedTime = start.fixedTime;
    t.realtime = start.realtime;
    t.fixedAccumulator = start.fixedAccumulator;
    t.frameCount = start.frameCount;
    t.timeScale = 1;
    // A start that carries no screen size leaves the current one as it is.
    if (start.screenWidth > 0 && start.screenHeight > 0)
        engine::Screen::SetSize(start.screenWidth, start.screenHeight);
    // The engine and CTools each have a generator of their own; seeding just one would let draws
    // made before the battle change it.
    engine::Random::InitState(seed);
    zarnoth::CTools::RNG().Seed(seed);
    zarnoth::BattleSpeed::state().factor = 1;
}

bool PrepareRecords(zarnoth::PlayerRecords& records, const BattleOptions& o, std::string& error) {
    using zarnoth::PersistenData;
    records.settings.emplace();
    records.settings->deployedArmy = ArmyGrid(o.ally, o.allyFormation);
    // A new progress record empties the owned list, so the list comes after it.
    records.gameData.emplace();
    records.gameData->isNewPlayer = false;
    records.myAnimals = OwnedList(o.ally);
    // Runs between filling the owned list and saving, since after the save the list is taken back
    // out of gameData.
    records.gameData->GetherAnimalList();
    if (!PersistenData::SaveData()) {
        error = "cannot write the save files in " + engine::DataFolder::Path().string();
        return false;
    }
    records.settings = PersistenData::ReadSavedSettings();
    records.gameData = PersistenData::ReadGameData();
    records.myAnimals = records.gameData->GetMyAnimals();
    // Compares the number of units only, which is enough to notice a deployed army that came back
    // empty or cut short.
    if (records.settings->deployedArmy.size() != o.ally.size()) {
        error = "the saved army did not read back from " + engine::DataFolder::Path().string();
        return false;
    }
    return true;
}

bool LoadRecords(zarnoth::PlayerRecords& records, std::string& error) {
    using zarnoth::PersistenData;
    records.settings = PersistenData::ReadSavedSettings();
    records.gameData = PersistenData::ReadGameData();
    records.myAnimals = records.gameData->GetMyAnimals();
    // Changed in memory only: nothing is saved here, so the player's files keep their own value.
    records.gameData->isNewPlayer = false;
    if (records.settings->deployedArmy.empty()) {
        error =
            "the saves in " + engine::DataFolder::Path().string() + " hold no army to fight with";
        return false;
    }
    return true;
}

void FillMatchRecord(const BattleOptions& o) {
    using zarnoth::GameModeManager;
    GameModeManager::match().gameMode = zarnoth::GameModeType::Sandbox;
    GameModeManager::match().waves = o.waves;
    GameModeManager::match().playerSpawnPos = o.spawn;
    GameModeManager::match().levelIndex = -1;
    GameModeManager::match().musicIndex = o.musicIndex;
    GameModeManager::match().winPrizeSP = 0;
    GameModeManager::match().currentWave = 0;
}

RunFolder::RunFolder(const std::string& given) {
    if (given.empty()) {
        // Runs on several threads share one process id, so the atomic counter is what keeps their
        // folders apart: process 4321 gets zarnoth-battle-4321-0, then zarnoth-battle-4321-1.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("zarnoth-battle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // Process ids come round again, so a folder of this name may be left from a run that never
        // reached its destructor.
        std::filesystem::remove_all(path_, ec);
        temporary_ = true;
    } else {
        path_ = given;
    }
    // The override comes before the reload, so that the preferences are reloaded with the run's
    // folder in place; the destructor keeps the same order on the way back.
    engine::DataFolder::Override(path_);
    engine::Preferences::Reload();
}

RunFolder::~RunFolder() {
    engine::DataFolder::ClearOverride();
    engine::Preferences::Reload();
    if (temporary_) {
        // A destructor must not throw, so a failed removal is ignored. A folder given by the
        // caller is never deleted.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

}  // namespace zarnoth_commands
