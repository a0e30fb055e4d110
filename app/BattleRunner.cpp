#include "BattleRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>

#include "BattleReplay.h"
#include "BattleSetup.h"
#include "army/AnimalPlacer.h"
#include "army/BattlePlacer.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/BattleRun.h"
#include "camera/GameplayCamera.h"
#include "catalogue/SpeciesData.h"
#include "context/CTools.h"
#include "context/GameBoot.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "modes/MapScenes.h"
#include "session/GameSession.h"

namespace zarnoth_commands {

using zarnoth::animalName;
using zarnoth::factionType;

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) {
    stopSignal = 1;
}

// Game seconds from the start of the game to the start of the fight (menu, fade, loading,
// count-down) before a run gives up.
constexpr double kMaxSetupSeconds = 60;
// Wall seconds the result panel is up before its picture is taken.
constexpr double kResultShotDelay = 2.5;

std::string SpeciesName(animalName a) {
    return std::string(zarnoth::AnimalNameId(a));
}

animalName SpeciesOf(int id) {
    return id >= 0 && id < zarnoth::animalNameCount ? static_cast<animalName>(id)
                                                    : animalName::unknown;
}

// Counts the units of each side that die and the life each side loses, across waves (the
// fallen are cleared away between waves, so both are kept as the battle goes).
class DeathWatch {
  public:
    void Update() {
        for (const zarnoth::AnimalBody* unit : zarnoth::CTools::battle().aliveAnimals) {
            if (!unit) continue;
            // Each unit counts once: its instance id is never given to another.
            Life& life = lives_
                             .try_emplace(unit->instanceId(),
                                          Life{unit->currentpartlife, unit->currentpartlife})
                             .first->second;
            life.lowest = std::min(life.lowest, std::max(0, unit->currentpartlife));
            life.faction = unit->faction;
            if (unit->isAlive() || life.dead) continue;
            life.dead = true;
            if (unit->faction == factionType::ally) ++alliesDead;
            if (unit->faction == factionType::enemy) ++enemiesDead;
        }
    }
    // The life the side's units had when first seen, and what they lost of it since.
    int LifeAtStart(factionType side) const {
        int total = 0;
        for (const auto& [id, life] : lives_)
            if (life.faction == side) total += life.first;
        return total;
    }
    int LifeLost(factionType side) const {
        int total = 0;
        for (const auto& [id, life] : lives_)
            if (life.faction == side) total += std::max(0, life.first - life.lowest);
        return total;
    }
    int alliesDead = 0;
    int enemiesDead = 0;

  private:
    struct Life {
        int first = 0;
        int lowest = 0;
        factionType faction = factionType::ally;
        // Counted among the side's dead.
        bool dead = false;
    };
    std::map<std::uint64_t, Life> lives_;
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

// The run's log level, for this run only.
class RunLogLevel {
  public:
    explicit RunLogLevel(const std::string& name) {
        engine::LogLevel level = engine::LogLevel::Warning;
        engine::Log::ParseLevel(name, level);
        engine::Log::SetLevel(level);
    }
    ~RunLogLevel() { engine::Log::SetLevel(before_); }
    RunLogLevel(const RunLogLevel&) = delete;
    RunLogLevel& operator=(const RunLogLevel&) = delete;

  private:
    engine::LogLevel before_ = engine::Log::level();
};

// The player's records (given or saved) and the match record, as a started game finds
// them.
bool SetUpRecords(zarnoth::GameSession& session, const BattleOptions& o, std::string& error) {
    if (!(o.useSaves ? LoadRecords(session.records, error)
                     : PrepareRecords(session.records, o, error)))
        return false;
    FillMatchRecord(o);
    return true;
}

// Installs the runtime on the engine (headless or in a window) and boots the game in it.
// False with `error` set when the runtime could not be installed.
bool Boot(engine::Engine& engine, engine::Runtime& runtime, zarnoth::GameSession& session,
          const BattleOptions& o, bool window, std::string& error) {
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
        return false;
    }
    runtime.input->SetRecorder(o.recorder);
    // A battle begun inside a running game takes its replay's frames from its start on.
    runtime.input->SetReplay(o.start ? nullptr : o.replay);
    if (!o.language.empty()) {
        zarnoth::LanguageType language{};
        if (zarnoth::ParseLanguageName(o.language, language))
            session.context.startLanguage = language;
    }
    if (o.quality >= 0) session.context.savedGraphicSetting = o.quality;
    zarnoth::BootGame();
    return true;
}

// A battle begun inside a running game begins as it did there: just before its map is built,
// the clock set to where it was then, the random streams seeded again and the replay's frames
// played from the next frame on.
class BattleBeginning : public engine::EngineSystem {
  public:
    BattleBeginning(const BattleOptions& o, std::string scene, engine::Input& input)
        : o_(o), scene_(std::move(scene)), input_(input) {}
    void OnSceneBuilding(const std::string& scene) override {
        if (begun || !o_.start || scene != scene_) return;
        BeginBattleAt(*o_.start, o_.seed);
        input_.SetReplay(o_.replay);
        begun = true;
    }
    bool begun = false;

  private:
    const BattleOptions& o_;
    const std::string scene_;
    engine::Input& input_;
};

// The frames of one booted battle until its end. After each frame its phases look at what
// the frame did: the picture asked for, the map's loading, the fight's start, the deaths and
// the end of the fight, whose state becomes the result.
class BattleFrames {
  public:
    BattleFrames(const BattleOptions& o, bool window, engine::Engine& engine,
                 engine::Runtime& runtime, const zarnoth::GameSession& session,
                 BattleResult& result, std::string& error)
        : o_(o),
          window_(window),
          engine_(engine),
          runtime_(runtime),
          session_(session),
          result_(result),
          error_(error),
          scene_(zarnoth::MapSceneNames()[static_cast<std::size_t>(o.map)]),
          begun_(*engine.AddSystem<BattleBeginning>(o, scene_, *runtime.input)) {
        clock_.Advance(0);
    }

    // Plays until the fight ends (headless), the window closes, the replay runs out or the
    // run fails. False with `error` set when it failed.
    bool Play() {
        // Ctrl+C closes the window like its close button, so the data folder is tidied (one
        // window a process: simulations on other threads leave the signals alone).
        if (window_) {
            stopSignal = 0;
            std::signal(SIGINT, OnStopSignal);
            std::signal(SIGTERM, OnStopSignal);
        }
        while (!engine_.quitRequested() && !stopSignal) {
            const std::optional<double> seconds = FrameSeconds();
            if (!seconds) break;
            frameSeconds_ = *seconds;
            engine_.Frame(*seconds);
            if (AfterFrame() == Next::stop) break;
        }
        if (window_) {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        }
        if (ok_ && !finished_) TakeUnfinishedResult();
        return ok_;
    }

  private:
    using Clock = std::chrono::steady_clock;
    enum class Next { frame, stop };

    double Wall(Clock::time_point from) const {
        return std::chrono::duration<double>(Clock::now() - from).count();
    }

    // CPU seconds this thread has used.
    static double ThreadCpu() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    }

    // The next frame's length: the wall clock's in the window, a sixtieth of a second
    // headless or under a script (whose frames then mean the same game time in every run),
    // the recorded one in a replay (none when the replay has run out).
    std::optional<double> FrameSeconds() {
        const double wall = clock_.Advance(Wall(runStart_));
        double frameSeconds = window_ && o_.script.empty() ? wall : 1.0 / 60.0;
        // A recorded frame's length is the float the clock reads, so replays match.
        if (o_.recorder) frameSeconds = static_cast<float>(frameSeconds);
        if (o_.replay && (!o_.start || begun_.begun)) return o_.replay->nextFrameSeconds();
        return frameSeconds;
    }

    Next AfterFrame() {
        if (TakePicture() == Next::stop) return Next::stop;
        const bool inMap = engine_.activeSceneName() == scene_;
        LoadTheMap();
        return WatchTheFight(inMap);
    }

    // The picture asked for: taken at the end of the frame after the request, then the run
    // ends.
    Next TakePicture() {
        if (captureAsked_ && ++framesSinceCapture_ > 2) {
            const engine::PixelImage& picture = runtime_.render->lastCapture();
            if (picture.empty() || !engine::WritePng(o_.screenshot, picture)) {
                error_ = "could not write the picture to '" + o_.screenshot + "'";
                ok_ = false;
            }
            return Next::stop;
        }
        if (window_ && !o_.screenshot.empty() && !captureAsked_ && fighting_ && PictureDue()) {
            runtime_.render->RequestCapture();
            captureAsked_ = true;
        }
        return Next::frame;
    }

    bool PictureDue() {
        if (o_.screenshotAt >= 0) return engine::Time::time() - fightStart_ >= o_.screenshotAt;
        // The result panel has had a moment to come up.
        if (!zarnoth::AnimalPlacer::run().gameEnded) return false;
        if (!resultShown_) resultShown_ = Clock::now();
        return Wall(*resultShown_) >= kResultShotDelay;
    }

    // Once the menu stands, the battle's map is asked for.
    void LoadTheMap() {
        if (!loadAsked_ && engine_.activeSceneName() == "menu" && zarnoth::CTools::instance()) {
            zarnoth::CTools::LoadLevelAsync(scene_);
            loadAsked_ = true;
        }
    }

    // The fight's start, its deaths and its end; a run that does not come to the fight in
    // time fails.
    Next WatchTheFight(bool inMap) {
        if (!fighting_ && inMap && zarnoth::CTools::battle().fightStarted) {
            fighting_ = true;
            fightStart_ = engine::Time::time();
            fightWallStart_ = Clock::now();
            fightCpuStart_ = ThreadCpu();
            fightFirstFrame_ = engine::Time::frameCount();
        }
        if (!fighting_) {
            setupSeconds_ += frameSeconds_;
            if (!window_ && setupSeconds_ > kMaxSetupSeconds) {
                error_ = "the battle on '" + scene_ + "' did not start (scene '" +
                         engine_.activeSceneName() + "')";
                ok_ = false;
                return Next::stop;
            }
            return Next::frame;
        }
        if (finished_) return Next::frame;
        if (inMap) deaths_.Update();
        const bool ended = inMap && zarnoth::AnimalPlacer::run().gameEnded;
        if (ended || (!window_ && engine::Time::time() - fightStart_ >= o_.maxGameSeconds) ||
            !inMap) {
            TakeResult(ended ? (zarnoth::BattlePlacer::PlayerWon() ? "ally" : "enemy") : "timeout");
            finished_ = true;
            // In the window the player stays until closing it.
            if (!window_) return Next::stop;
        }
        return Next::frame;
    }

    // The state of the fight, as the result reports it.
    void TakeResult(const char* winner) {
        const double fought = engine::Time::time() - fightStart_;
        result_.winner = winner;
        result_.gameSeconds = fought;
        result_.wavesFought =
            std::min(session_.match.currentWave + 1, static_cast<int>(o_.waves.size()));
        result_.allyKills = deaths_.enemiesDead;
        result_.enemyKills = deaths_.alliesDead;
        result_.allyLifeAtStart = deaths_.LifeAtStart(factionType::ally);
        result_.enemyLifeAtStart = deaths_.LifeAtStart(factionType::enemy);
        result_.allyLifeLost = deaths_.LifeLost(factionType::ally);
        result_.enemyLifeLost = deaths_.LifeLost(factionType::enemy);
        const zarnoth::BattleRun& run = zarnoth::BattleRun::current();
        result_.allyAttacks = run.allyTally.attacks;
        result_.enemyAttacks = run.enemyTally.attacks;
        result_.allyDamage = run.allyTally.damage;
        result_.enemyDamage = run.enemyTally.damage;
        result_.allyUnitSeconds = run.allyTally.unitSeconds;
        result_.enemyUnitSeconds = run.enemyTally.unitSeconds;
        result_.allySurvivors = Survivors(factionType::ally);
        result_.enemySurvivors = Survivors(factionType::enemy);
        result_.wallSeconds = Wall(fightWallStart_);
        result_.cpuSeconds = ThreadCpu() - fightCpuStart_;
        result_.speed = result_.wallSeconds > 0 ? fought / result_.wallSeconds : 0;
        if (window_ && result_.wallSeconds > 0)
            result_.framesPerSecond =
                static_cast<double>(engine::Time::frameCount() - fightFirstFrame_) /
                result_.wallSeconds;
        result_.stateHash = BattleStateHash();
    }

    // A run stopped before the fight's end (the window closed, the replay ran out).
    void TakeUnfinishedResult() {
        if (fighting_) {
            TakeResult("unfinished");
            return;
        }
        result_.winner = "unfinished";
        result_.wallSeconds = Wall(runStart_);
        result_.stateHash = BattleStateHash();
    }

    const BattleOptions& o_;
    const bool window_;
    engine::Engine& engine_;
    engine::Runtime& runtime_;
    const zarnoth::GameSession& session_;
    BattleResult& result_;
    std::string& error_;
    const std::string scene_;
    BattleBeginning& begun_;
    bool ok_ = true;
    bool loadAsked_ = false;
    // The last frame's length, and the frames' before the fight (a battle begun inside a
    // running game sets the clock on the way).
    double frameSeconds_ = 0;
    double setupSeconds_ = 0;
    bool fighting_ = false;
    bool finished_ = false;
    double fightStart_ = 0;
    DeathWatch deaths_;
    engine::FrameClock clock_;
    const Clock::time_point runStart_ = Clock::now();
    Clock::time_point fightWallStart_ = runStart_;
    double fightCpuStart_ = ThreadCpu();
    long long fightFirstFrame_ = 0;
    bool captureAsked_ = false;
    int framesSinceCapture_ = 0;
    std::optional<Clock::time_point> resultShown_;
};

}  // namespace

std::string ResultJson(const BattleResult& r) {
    nlohmann::json j = {
        {"winner", r.winner},
        {"gameSeconds", r.gameSeconds},
        {"wavesFought", r.wavesFought},
        {"kills", {{"ally", r.allyKills}, {"enemy", r.enemyKills}}},
        {"life",
         {{"ally", {{"start", r.allyLifeAtStart}, {"lost", r.allyLifeLost}}},
          {"enemy", {{"start", r.enemyLifeAtStart}, {"lost", r.enemyLifeLost}}}}},
        {"attacks",
         {{"ally",
           {{"begun", r.allyAttacks},
            {"damage", r.allyDamage},
            {"unitSeconds", r.allyUnitSeconds}}},
          {"enemy",
           {{"begun", r.enemyAttacks},
            {"damage", r.enemyDamage},
            {"unitSeconds", r.enemyUnitSeconds}}}}},
        {"survivors",
         {{"ally", UnitsJson(r.allySurvivors)}, {"enemy", UnitsJson(r.enemySurvivors)}}},
        {"wallSeconds", r.wallSeconds},
        {"cpuSeconds", r.cpuSeconds},
        {"speed", r.speed},
        {"stateHash", r.stateHash},
    };
    if (r.framesPerSecond > 0) j["framesPerSecond"] = r.framesPerSecond;
    return j.dump(2);
}

bool RunBattle(const BattleOptions& o, bool window, BattleResult& result, std::string& error) {
    const RunLogLevel keepLevel(o.logLevel);

    RunFolder folder(o.dataDir);
    if (!o.dataDir.empty()) {
        try {
            engine::Log::OpenFile((engine::DataFolder::Path() / "zarnoth.log").string());
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    // The run's session holds its records and its match; it outlives the engine's objects.
    zarnoth::GameSession session;
    session.Seed(o.seed);
    engine::Engine engine;
    session.Bind(engine);
    // In the window the player drives the followed unit; a simulation has no player.
    zarnoth::GameplayCamera::driver().autopilot = !window && !o.playerControl;
    if (!SetUpRecords(session, o, error)) return false;

    result = {};
    bool ok = false;
    {
        engine::Runtime runtime;
        if (Boot(engine, runtime, session, o, window, error))
            ok = BattleFrames(o, window, engine, runtime, session, result, error).Play();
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
        const auto start = std::chrono::steady_clock::now();
        outcome.ok = RunBattle(battles[i], false, outcome.result, outcome.error);
        outcome.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

}  // namespace zarnoth_commands
