#include "BattleCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "BattleReplay.h"
#include "ToolArguments.h"
#include "army/AnimalPlacer.h"
#include "army/BattlePlacer.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "camera/GameplayCamera.h"
#include "catalogue/SpeciesData.h"
#include "core/CTools.h"
#include "core/GameBoot.h"
#include "core/GameModeManager.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/ScriptPlayer.h"
#include "modes/MapScenes.h"
#include "persistence/PersistenData.h"
#include "session/GameSession.h"

namespace zarnoth_commands {

using zarnoth::animalName;
using zarnoth::ArmyPlaceType;
using zarnoth::factionType;
using zarnoth::PlacerStateType;

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) {
    stopSignal = 1;
}

// The sandbox's own limit on waves.
constexpr int kMaxWaves = 20;
// Game seconds from the start of the game to the start of the fight (menu, fade, loading,
// count-down) before a run gives up.
constexpr double kMaxSetupSeconds = 60;
// Wall seconds the result panel is up before its picture is taken.
constexpr double kResultShotDelay = 2.5;
// Distance between two units of the player's army in its grid.
constexpr float kGridSpacing = 2.5f;

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

constexpr const char* kFormationNames[zarnoth::armyPlaceTypeCount] = {
    "custom", "standard", "circle", "spear", "row", "rows_2", "rows_3"};

std::string MapEnumName(PlacerStateType map) {
    std::string file = zarnoth::MapFileName(map);
    const std::string suffix = ".json";
    if (file.ends_with(suffix)) file.resize(file.size() - suffix.size());
    return file;
}

std::string SpeciesName(animalName a) {
    return std::string(zarnoth::AnimalNameId(a));
}

animalName SpeciesOf(int id) {
    return id >= 0 && id < zarnoth::animalNameCount ? static_cast<animalName>(id)
                                                    : animalName::unknown;
}

// The player's army as the saved army: a grid of rows centred on the spawn point.
std::vector<zarnoth::DeployedUnit> ArmyGrid(const std::vector<zarnoth::Animal>& army) {
    const int n = static_cast<int>(army.size());
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    const int rows = (n + columns - 1) / columns;
    // Narrower rows for big armies, so the grid stays inside the placing area.
    const float spacing =
        std::min({kGridSpacing, 2.0f * zarnoth::AnimalPlacer::placeLimitsX / columns,
                  2.0f * zarnoth::AnimalPlacer::placeLimitsY / std::max(1, rows)});
    std::vector<zarnoth::DeployedUnit> units;
    for (int i = 0; i < n; ++i) {
        const float x = (static_cast<float>(i % columns) - 0.5f * (columns - 1)) * spacing;
        const float z = (static_cast<float>(i / columns) - 0.5f * (rows - 1)) * spacing;
        units.emplace_back(army[i].bodyID, army[i].headID, engine::Vector3(x, 0, z));
    }
    return units;
}

// One owned-list entry per pair of the army, with as many copies as the army holds.
std::vector<zarnoth::AnimalInfoData> OwnedList(const std::vector<zarnoth::Animal>& army) {
    std::vector<zarnoth::AnimalInfoData> owned;
    for (const zarnoth::Animal& a : army) {
        auto it =
            std::find_if(owned.begin(), owned.end(), [&](const auto& e) { return e._animal == a; });
        if (it == owned.end())
            owned.emplace_back(a.bodyID, a.headID, 1);
        else
            ++it->_count;
    }
    return owned;
}

// Writes the player's records into the data folder and reads them back, the way a
// started game finds them.
bool PrepareRecords(zarnoth::PlayerRecords& records, const BattleOptions& o, std::string& error) {
    using zarnoth::PersistenData;
    records.settings.emplace();
    records.settings->deployedArmy = ArmyGrid(o.ally);
    // A new progress record empties the owned list, so the list comes after it.
    records.gameData.emplace();
    records.gameData->isNewPlayer = false;
    records.myAnimals = OwnedList(o.ally);
    records.gameData->GetherAnimalList();
    if (!PersistenData::SaveData()) {
        error = "cannot write the save files in " + engine::DataFolder::Path().string();
        return false;
    }
    records.settings = PersistenData::ReadSavedSettings();
    records.gameData = PersistenData::ReadGameData();
    records.myAnimals = records.gameData->GetMyAnimals();
    if (records.settings->deployedArmy.size() != o.ally.size()) {
        error = "the saved army did not read back from " + engine::DataFolder::Path().string();
        return false;
    }
    return true;
}

// Reads the player's own records from the data folder, the way a started game finds them.
bool LoadRecords(zarnoth::PlayerRecords& records, std::string& error) {
    using zarnoth::PersistenData;
    records.settings = PersistenData::ReadSavedSettings();
    records.gameData = PersistenData::ReadGameData();
    records.myAnimals = records.gameData->GetMyAnimals();
    records.gameData->isNewPlayer = false;
    if (records.settings->deployedArmy.empty()) {
        error =
            "the saves in " + engine::DataFolder::Path().string() + " hold no army to fight with";
        return false;
    }
    return true;
}

// The save files of a player in a data folder, if any.
std::vector<std::filesystem::path> SavesIn(const std::filesystem::path& dataDir) {
    const std::filesystem::path folder = dataDir / "saves";
    std::vector<std::filesystem::path> found;
    for (const std::string& name :
         {zarnoth::PersistenData::settingFilename(), zarnoth::PersistenData::gamedataFilename()}) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec)))
            found.push_back(folder / name);
    }
    return found;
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

// The data folder of one run: the given one, or a fresh temporary one removed at the end.
class RunFolder {
  public:
    explicit RunFolder(const std::string& given) {
        if (given.empty()) {
            static std::atomic<int> counter{0};
            path_ =
                std::filesystem::temp_directory_path() /
                ("zarnoth-battle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
            temporary_ = true;
        } else {
            path_ = given;
        }
        engine::DataFolder::Override(path_);
        engine::Preferences::Reload();
    }
    ~RunFolder() {
        engine::DataFolder::ClearOverride();
        engine::Preferences::Reload();
        if (temporary_) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

  private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// Counts the units of each side that die, across waves (the fallen are cleared away
// between waves, so the count is kept as they fall).
class DeathWatch {
  public:
    void Update() {
        for (const zarnoth::AnimalBody* unit : zarnoth::CTools::battle().aliveAnimals) {
            if (!unit || unit->isAlive()) continue;
            // Each unit counts once: its instance id is never given to another.
            if (!counted_.insert(unit->instanceId()).second) continue;
            if (unit->faction == factionType::ally) ++alliesDead;
            if (unit->faction == factionType::enemy) ++enemiesDead;
        }
    }
    int alliesDead = 0;
    int enemiesDead = 0;

  private:
    std::set<std::uint64_t> counted_;
};

std::vector<UnitState> Survivors(factionType side) {
    std::vector<UnitState> out;
    for (const zarnoth::AnimalBody* unit : zarnoth::CTools::battle().aliveAnimals) {
        if (!unit || unit->faction != side || !unit->isAlive()) continue;
        const zarnoth::AnimalHead* head = unit->selected_head.get();
        out.push_back({SpeciesOf(unit->animal), SpeciesOf(head ? head->animal : unit->animal),
                       unit->currentpartlife});
    }
    return out;
}

nlohmann::json UnitsJson(const std::vector<UnitState>& units) {
    nlohmann::json list = nlohmann::json::array();
    for (const UnitState& u : units)
        list.push_back(
            {{"body", SpeciesName(u.body)}, {"head", SpeciesName(u.head)}, {"life", u.life}});
    return list;
}

}  // namespace

bool ParseSpecies(std::string_view text, animalName& out) {
    for (int i = 0; i < zarnoth::animalNameCount; ++i) {
        const auto a = static_cast<animalName>(i);
        if (EqualNoCase(text, zarnoth::AnimalNameId(a))) {
            out = a;
            return true;
        }
    }
    return false;
}

bool ParseMap(std::string_view text, PlacerStateType& out) {
    const std::vector<std::string>& scenes = zarnoth::MapSceneNames();
    for (int i = 0; i < zarnoth::placerStateTypeCount; ++i) {
        const auto map = static_cast<PlacerStateType>(i);
        if (EqualNoCase(text, scenes[static_cast<std::size_t>(i)]) ||
            EqualNoCase(text, MapEnumName(map))) {
            out = map;
            return true;
        }
    }
    return false;
}

bool ParseFormation(std::string_view text, ArmyPlaceType& out) {
    for (int i = 0; i < zarnoth::armyPlaceTypeCount; ++i) {
        if (EqualNoCase(text, kFormationNames[i])) {
            out = static_cast<ArmyPlaceType>(i);
            return true;
        }
    }
    return false;
}

bool ParseArmy(std::string_view text, std::vector<zarnoth::Animal>& out, std::string& error) {
    out.clear();
    const std::string whole(text);
    if (Trim(text).empty()) {
        error = "empty army";
        return false;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = Trim(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty()) {
            error = "empty entry in army '" + whole + "'";
            return false;
        }
        std::string_view pair = entry;
        long count = 1;
        if (const std::size_t star = entry.find('*'); star != std::string_view::npos) {
            pair = Trim(entry.substr(0, star));
            const std::string_view digits = Trim(entry.substr(star + 1));
            const bool allDigits = !digits.empty() && digits.size() <= 4 &&
                                   std::all_of(digits.begin(), digits.end(), [](char c) {
                                       return std::isdigit(static_cast<unsigned char>(c));
                                   });
            count = allDigits ? std::stol(std::string(digits)) : 0;
            if (count < 1) {
                error = "bad count '" + std::string(digits) + "' in '" + std::string(entry) +
                        "' (a whole number from 1)";
                return false;
            }
        }
        const std::size_t slash = pair.find('/');
        const std::string_view bodyText = Trim(pair.substr(0, slash));
        const std::string_view headText =
            slash == std::string_view::npos ? bodyText : Trim(pair.substr(slash + 1));
        animalName species[2]{};
        const std::string_view names[2] = {bodyText, headText};
        for (int k = 0; k < 2; ++k) {
            if (!ParseSpecies(names[k], species[k])) {
                error = "unknown species '" + std::string(names[k]) + "' in '" +
                        std::string(entry) + "'";
                return false;
            }
        }
        if (static_cast<long>(out.size()) + count > kMaxArmyUnits) {
            error =
                "army '" + whole + "' has more than " + std::to_string(kMaxArmyUnits) + " units";
            return false;
        }
        for (long i = 0; i < count; ++i)
            out.emplace_back(static_cast<int>(species[0]), static_cast<int>(species[1]));
    }
    return true;
}

int ParseBattleOptions(const std::string& command, const std::vector<std::string>& args,
                       BattleOptions& out, std::ostream& msg, std::ostream& err) {
    const bool window = command == "battle";
    CLI::App app{window ? "Fight one battle in the window: your army against enemy waves."
                        : "Play one battle headless at full speed and print the result as JSON.",
                 "zarnoth " + command};
    std::string map, ally, spawn = "standard", levelFile;
    std::vector<std::string> enemies, formations;
    CLI::Option* mapOption =
        app.add_option("--map", map,
                       "Battle map, by scene or map name (Desert, forrest, ...); required "
                       "unless --level")
            ->type_name("NAME");
    CLI::Option* allyOption =
        app.add_option("--ally", ally,
                       "Your army, e.g. fox/fox*3,deer/snake (body/head*count); required "
                       "unless --use-saves")
            ->type_name("ARMY");
    app.add_option("--enemy", enemies,
                   "An enemy wave, as an army; once per wave; required unless --level")
        ->type_name("WAVE");
    app.add_option("--formation", formations,
                   "Formation of each wave in turn (custom, standard, circle, spear, row, "
                   "rows_2, rows_3); later waves take the last one, default standard")
        ->type_name("NAME");
    app.add_option("--level", levelFile,
                   "Fight a custom level file (.zrn): its map, waves with their formations and "
                   "music, in place of --map, --enemy and --formation")
        ->type_name("FILE");
    app.add_option("--spawn", spawn, "Which spawn point is yours")
        ->check(CLI::IsMember({"standard", "inverted"}));
    app.add_option("--seed", out.seed, "Seed of the random generator")->type_name("N");
    app.add_option("--data-dir", out.dataDir,
                   "Folder for the save files (default: a temporary one, removed afterwards); "
                   "a folder that holds a player's saves is refused unless --use-saves");
    app.add_flag("--use-saves", out.useSaves,
                 "Fight with the saved army of the saves in --data-dir (no --ally) and save "
                 "the results there as the game does");
    if (!window)
        app.add_flag("--poses", out.poses,
                     "Evaluate the animation poses and the GUI pass although nobody sees them "
                     "(the battle must end the same)");
    if (!window)
        app.add_option("--max-seconds", out.maxGameSeconds,
                       "Game seconds of fighting before a simulation ends as a timeout")
            ->check(CLI::Range(1.0, 86400.0));
    app.add_option("--log-level", out.logLevel, "Log level (on stderr)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}));
    app.add_option("--language", out.language,
                   "Language of the game's texts (default: Chinese, as the game always starts)")
        ->check(CLI::IsMember({"english", "italian", "spanish", "chinese", "japanese", "russian"}))
        ->type_name("NAME");
    std::string screenshotAt = "end";
    if (window) {
        app.add_option("--screenshot", out.screenshot,
                       "Write a picture of the window to this PNG, then end the run")
            ->type_name("PNG");
        app.add_option("--screenshot-at", screenshotAt,
                       "When to take it: game seconds into the fight, or 'end' (the result "
                       "panel; default)")
            ->type_name("S|end");
        app.add_option("--script", out.script,
                       "Play timed input commands from FILE (keys, pointer, screenshots, quit)")
            ->type_name("FILE");
        app.add_option("--record", out.record,
                       "Write the seed, the arguments and every frame's input to FILE, for "
                       "--replay FILE (here or in zarnoth simulate) to play back")
            ->type_name("FILE");
        app.add_option("--quality", out.quality,
                       "Graphics quality level: 0 low, 1 medium, 2 high (default: chosen by "
                       "the graphics device, as the game does)")
            ->check(CLI::Range(0, 2));
    }
    if (const int status = ParseToolArguments(app, args, msg, err); status >= 0) return status;

    auto fail = [&](const std::string& text) {
        err << "zarnoth " << command << ": " << text << "\n";
        return 2;
    };
    if (!out.script.empty()) {
        std::string error;
        if (!engine::ScriptPlayer::Load(out.script, {}, error)) return fail("--script: " + error);
    }
    if (screenshotAt != "end") {
        char* end = nullptr;
        out.screenshotAt = std::strtod(screenshotAt.c_str(), &end);
        if (screenshotAt.empty() || *end != '\0' || !std::isfinite(out.screenshotAt) ||
            out.screenshotAt < 0 || out.screenshotAt > 86400)
            return fail("--screenshot-at: '" + screenshotAt +
                        "' is neither 'end' nor a number of seconds from 0 to 86400");
    }
    if (!levelFile.empty()) {
        if (mapOption->count() > 0 || !enemies.empty() || !formations.empty())
            return fail(
                "--level brings its own map and waves; --map, --enemy and --formation "
                "cannot be given with it");
        const zarnoth::LevelRead read = zarnoth::PersistenData::ReadSandboxLevelChecked(levelFile);
        if (!read.ok()) return fail("--level: " + read.error);
        if (!read.level->IsPlayable())
            return fail("--level: " + levelFile + " needs game version " +
                        std::to_string(read.level->gameVersionNeeded) + " or later");
        out.map = read.level->map;
        out.waves = read.level->ondate;
        out.musicIndex = read.level->music_index;
    } else if (mapOption->count() == 0) {
        return fail("--map is required (or --level)");
    } else if (enemies.empty()) {
        return fail("--enemy is required (or --level)");
    } else if (!ParseMap(map, out.map)) {
        std::string names;
        for (const std::string& n : zarnoth::MapSceneNames())
            names += (names.empty() ? "" : ", ") + n;
        return fail("unknown map '" + map + "' (" + names + ")");
    }
    std::string error;
    if (out.useSaves) {
        if (!out.record.empty())
            return fail("--record needs the army on the command line (--ally), not --use-saves");
        if (allyOption->count() > 0)
            return fail("--use-saves fights with the saved army; --ally cannot be given with it");
        if (out.dataDir.empty())
            return fail("--use-saves needs --data-dir, the folder of the saves");
        if (SavesIn(out.dataDir).empty())
            return fail("--use-saves: '" + out.dataDir + "' holds no saves (no saves/" +
                        zarnoth::PersistenData::settingFilename() + ")");
        out.ally.clear();
    } else {
        if (allyOption->count() == 0) return fail("--ally is required (or --use-saves)");
        if (!ParseArmy(ally, out.ally, error)) return fail("--ally: " + error);
        if (!out.dataDir.empty()) {
            if (const auto saves = SavesIn(out.dataDir); !saves.empty())
                return fail("the data folder '" + out.dataDir + "' holds a player's saves (" +
                            saves.front().string() +
                            ") that this run would replace; give another --data-dir, or "
                            "--use-saves to fight with that saved army");
        }
    }
    if (static_cast<int>(enemies.size()) > kMaxWaves)
        return fail("at most " + std::to_string(kMaxWaves) + " waves");
    if (formations.size() > enemies.size())
        return fail("more formations (" + std::to_string(formations.size()) + ") than waves (" +
                    std::to_string(enemies.size()) + ")");
    if (levelFile.empty()) out.waves.clear();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        zarnoth::Ondata wave;
        if (!ParseArmy(enemies[i], wave.enemyAnimals, error))
            return fail("--enemy (wave " + std::to_string(i + 1) + "): " + error);
        wave.enemyDeployment = ArmyPlaceType::standard;
        if (!formations.empty()) {
            const std::string& f = formations[std::min(i, formations.size() - 1)];
            if (!ParseFormation(f, wave.enemyDeployment))
                return fail("unknown formation '" + f + "'");
        }
        out.waves.push_back(std::move(wave));
    }
    out.spawn = spawn == "inverted" ? zarnoth::InvertType::inverted : zarnoth::InvertType::standard;
    return -1;
}

std::string ResultJson(const BattleResult& r) {
    const nlohmann::json j = {
        {"winner", r.winner},
        {"gameSeconds", r.gameSeconds},
        {"wavesFought", r.wavesFought},
        {"kills", {{"ally", r.allyKills}, {"enemy", r.enemyKills}}},
        {"survivors",
         {{"ally", UnitsJson(r.allySurvivors)}, {"enemy", UnitsJson(r.enemySurvivors)}}},
        {"wallSeconds", r.wallSeconds},
        {"speed", r.speed},
        {"stateHash", r.stateHash},
    };
    return j.dump(2);
}

bool RunBattle(const BattleOptions& o, bool window, BattleResult& result, std::string& error) {
    using Clock = std::chrono::steady_clock;
    engine::StaticState::ResetAll();
    // The run's log level, for this run only.
    struct LevelKeeper {
        engine::LogLevel before = engine::Log::level();
        ~LevelKeeper() { engine::Log::SetLevel(before); }
    } keepLevel;
    engine::LogLevel level = engine::LogLevel::Warning;
    engine::Log::ParseLevel(o.logLevel, level);
    engine::Log::SetLevel(level);
    engine::Random::InitState(o.seed);

    RunFolder folder(o.dataDir);
    if (!o.dataDir.empty())
        engine::Log::OpenFile((engine::DataFolder::Path() / "zarnoth.log").string());
    // The battle's lists point into the scene that goes away with the engine: put them
    // back once it is gone.
    struct ResetAfterRun {
        ~ResetAfterRun() { engine::StaticState::ResetAll(); }
    } resetAfterRun;
    // The run's session holds its records and its match; it outlives the engine's objects.
    zarnoth::GameSession session;
    session.RNG.Seed(o.seed);
    engine::Engine engine;
    session.Bind(engine);
    // In the window the player drives the followed unit; a simulation has no player.
    zarnoth::GameplayCamera::driver().autopilot = !window && !o.playerControl;
    if (!(o.useSaves ? LoadRecords(session.records, error)
                     : PrepareRecords(session.records, o, error)))
        return false;
    FillMatchRecord(o);

    result = {};
    bool ok = true;
    {
        engine::Runtime runtime;
        engine::RuntimeOptions ro;
        ro.headless = !window;
        ro.script = o.script;
        // Nobody watches a simulation: no draw lists for the frames.
        ro.headlessFrames = window;
        const bool installed = engine::InstallRuntime(engine, ro, runtime, error);
        // Nobody sees the poses of a simulation, and the battle does not depend on them.
        if (installed && runtime.animation) runtime.animation->SetPosing(window || o.poses);
        engine.SetGuiPass(window || o.poses);
        if (!installed) {
            if (runtime.displayFailed) error += "; run it under xvfb-run for a virtual display";
            ok = false;
        } else {
            runtime.input->SetRecorder(o.recorder);
            runtime.input->SetReplay(o.replay);
            if (!o.language.empty()) {
                zarnoth::LanguageType language{};
                if (zarnoth::ParseLanguageName(o.language, language))
                    session.context.startLanguage = language;
            }
            if (o.quality >= 0) session.context.savedGraphicSetting = o.quality;
            zarnoth::BootGame();
            const std::string scene = zarnoth::MapSceneNames()[static_cast<std::size_t>(o.map)];
            bool loadAsked = false;
            bool fighting = false;
            bool finished = false;
            double fightStart = 0;
            DeathWatch deaths;
            engine::FrameClock clock;
            const Clock::time_point runStart = Clock::now();
            Clock::time_point fightWallStart = runStart;
            auto wall = [&](Clock::time_point from) {
                return std::chrono::duration<double>(Clock::now() - from).count();
            };
            clock.Advance(0);
            // Ctrl+C closes the window like its close button, so the data folder is tidied (one
            // window a process: simulations on other threads leave the signals alone).
            if (window) {
                stopSignal = 0;
                std::signal(SIGINT, OnStopSignal);
                std::signal(SIGTERM, OnStopSignal);
            }
            // The state of the fight, as the result reports it.
            auto record = [&](const char* winner) {
                const double fought = engine::Time::time() - fightStart;
                result.winner = winner;
                result.gameSeconds = fought;
                result.wavesFought =
                    std::min(session.match.currentWave + 1, static_cast<int>(o.waves.size()));
                result.allyKills = deaths.enemiesDead;
                result.enemyKills = deaths.alliesDead;
                result.allySurvivors = Survivors(factionType::ally);
                result.enemySurvivors = Survivors(factionType::enemy);
                result.wallSeconds = wall(fightWallStart);
                result.speed = result.wallSeconds > 0 ? fought / result.wallSeconds : 0;
                result.stateHash = BattleStateHash();
            };
            // The picture asked for: taken at the end of the frame after the request, then
            // the run ends.
            bool captureAsked = false;
            int framesSinceCapture = 0;
            std::optional<Clock::time_point> resultShown;
            auto shotDue = [&] {
                if (o.screenshotAt >= 0) return engine::Time::time() - fightStart >= o.screenshotAt;
                // The result panel has had a moment to come up.
                if (!zarnoth::AnimalPlacer::run().gameEnded) return false;
                if (!resultShown) resultShown = Clock::now();
                return wall(*resultShown) >= kResultShotDelay;
            };
            while (!engine.quitRequested() && !stopSignal) {
                double frameSeconds = window ? clock.Advance(wall(runStart)) : 1.0 / 60.0;
                // A recorded frame's length is the float the clock reads, so replays match.
                if (o.recorder) frameSeconds = static_cast<float>(frameSeconds);
                if (o.replay) {
                    const std::optional<double> next = o.replay->nextFrameSeconds();
                    if (!next) break;
                    frameSeconds = *next;
                }
                engine.Frame(frameSeconds);
                if (captureAsked && ++framesSinceCapture > 2) {
                    const engine::PixelImage& picture = runtime.render->lastCapture();
                    if (picture.empty() || !engine::WritePng(o.screenshot, picture)) {
                        error = "could not write the picture to '" + o.screenshot + "'";
                        ok = false;
                    }
                    break;
                }
                if (window && !o.screenshot.empty() && !captureAsked && fighting && shotDue()) {
                    runtime.render->RequestCapture();
                    captureAsked = true;
                }
                const bool inMap = engine.activeSceneName() == scene;
                if (!loadAsked && engine.activeSceneName() == "menu" &&
                    zarnoth::CTools::instance()) {
                    zarnoth::CTools::LoadLevelAsync(scene);
                    loadAsked = true;
                }
                if (!fighting && inMap && zarnoth::CTools::battle().fightStarted) {
                    fighting = true;
                    fightStart = engine::Time::time();
                    fightWallStart = Clock::now();
                }
                if (!fighting) {
                    if (!window && engine::Time::time() > kMaxSetupSeconds) {
                        error = "the battle on '" + scene + "' did not start (scene '" +
                                engine.activeSceneName() + "')";
                        ok = false;
                        break;
                    }
                    continue;
                }
                if (finished) continue;
                if (inMap) deaths.Update();
                const bool ended = inMap && zarnoth::AnimalPlacer::run().gameEnded;
                if (ended || (!window && engine::Time::time() - fightStart >= o.maxGameSeconds) ||
                    !inMap) {
                    record(ended ? (zarnoth::BattlePlacer::PlayerWon() ? "ally" : "enemy")
                                 : "timeout");
                    finished = true;
                    // In the window the player stays until closing it.
                    if (!window) break;
                }
            }
            if (window) {
                std::signal(SIGINT, SIG_DFL);
                std::signal(SIGTERM, SIG_DFL);
            }
            if (ok && !finished) {
                if (fighting) {
                    record("unfinished");
                } else {
                    result.winner = "unfinished";
                    result.wallSeconds = wall(runStart);
                    result.stateHash = BattleStateHash();
                }
            }
        }
    }
    result.failedSaves = session.records.failedSaves;
    return ok;
}

int DefaultJobs() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<BattleOutcome> RunBattles(
    const std::vector<BattleOptions>& battles, int jobs,
    const std::function<void(const std::vector<BattleOutcome>&)>& progress) {
    std::vector<BattleOutcome> outcomes(battles.size());
    auto play = [&](std::size_t i, BattleOutcome& outcome) {
        outcome.ok = RunBattle(battles[i], false, outcome.result, outcome.error);
        outcome.done = true;
    };
    const std::size_t workers =
        std::min(battles.size(), static_cast<std::size_t>(std::max(1, jobs)));
    if (workers <= 1) {
        for (std::size_t i = 0; i < battles.size(); ++i) {
            play(i, outcomes[i]);
            if (progress) progress(outcomes);
        }
        return outcomes;
    }
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t next = 0, finished = 0;
    auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                std::lock_guard lock(mutex);
                if (next == battles.size()) return;
                i = next++;
            }
            BattleOutcome outcome;
            play(i, outcome);
            std::lock_guard lock(mutex);
            outcomes[i] = std::move(outcome);
            ++finished;
            ended.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        for (std::size_t seen = 0; seen < battles.size();) {
            ended.wait(lock, [&] { return finished > seen; });
            seen = finished;
            if (progress) progress(outcomes);
        }
    }
    for (std::thread& t : threads) t.join();
    return outcomes;
}

int RunBattleCommand(const std::string& command, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
    if (ReplayAsked(args)) return RunReplayCommand(command, args, out, err);
    BattleOptions options;
    if (const int status = ParseBattleOptions(command, args, options, out, err); status >= 0)
        return status;
    engine::InputRecorder recorder;
    if (!options.record.empty()) options.recorder = &recorder;
    BattleResult result;
    std::string error;
    if (!RunBattle(options, command == "battle", result, error)) {
        err << "zarnoth " << command << ": " << error << "\n";
        return 1;
    }
    out << ResultJson(result) << "\n";
    if (!options.record.empty() &&
        !SaveRecording(options, args, recorder.recording(), result, error)) {
        err << "zarnoth " << command << ": " << error << "\n";
        return 1;
    }
    if (result.failedSaves > 0) {
        err << "zarnoth " << command << ": " << result.failedSaves
            << " save(s) of the game failed during the run (see the log); the previous save "
               "files are kept\n";
        return 1;
    }
    return 0;
}

}  // namespace zarnoth_commands
