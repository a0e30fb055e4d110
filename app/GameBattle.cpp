#include "GameBattle.h"

#include "BattleSetup.h"
#include "army/AnimalPlacer.h"
#include "army/BattlePlacer.h"
#include "context/BattleSpeed.h"
#include "context/CTools.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "modes/MapScenes.h"
#include "persistence/GameModeManager.h"

namespace zarnoth_commands {

// Looks at the battle at the very end of each frame, where a replay's run looks at it too.
class GameBattleWatch : public engine::EngineSystem {
  public:
    void OnFrameEnd() override {
        if (battle) battle->AfterFrame();
    }
    void OnSceneBuilding(const std::string& scene) override {
        if (battle) battle->SceneBuilding(scene);
    }
    GameBattle* battle = nullptr;
};

GameBattle::GameBattle(std::vector<std::string> arguments, const BattleOptions& options,
                       double fightSeconds)
    : options_(options),
      fightSeconds_(fightSeconds),
      scene_(zarnoth::MapSceneNames()[static_cast<std::size_t>(options.map)]) {
    replay_.arguments = std::move(arguments);
    replay_.seed = options.seed;
    engine::Engine& engine = engine::Engine::Current();
    engine_ = &engine;
    watch_ = engine.GetSystem<GameBattleWatch>();
    if (!watch_) watch_ = engine.AddSystem<GameBattleWatch>();
    watch_->battle = this;
}

GameBattle::~GameBattle() {
    // A game that closes during the battle has taken its engine away first.
    if (!over() && engine::Engine::HasCurrent() && &engine::Engine::Current() == engine_)
        StopWatching();
}

void GameBattle::StopWatching() {
    if (engine::Input* input = engine::Input::current()) input->SetRecorder(nullptr);
    zarnoth::GameModeManager::match().army.clear();
    if (watch_) watch_->battle = nullptr;
    watch_ = nullptr;
}

void GameBattle::Begin() {
    // The map's loading runs at the speed of a replay's, x1.
    zarnoth::BattleSpeed::state().factor = 1;
    FillMatchRecord(options_);
    zarnoth::GameModeManager::match().army = ArmyGrid(options_.ally, options_.allyFormation);
    zarnoth::CTools::LoadLevelAsync(scene_);
    state_ = State::loading;
}

void GameBattle::SceneBuilding(const std::string& scene) {
    if (state_ != State::loading || scene != scene_ || replay_.start) return;
    replay_.start = TakeBattleStart();
    BeginBattleAt(*replay_.start, options_.seed);
    if (engine::Input* input = engine::Input::current()) {
        input->SetRecorder(&recorder_);
        // The pointer stands where it stood, and the gamepads plugged in before are plugged in
        // again: the replay's run starts with them so too.
        const engine::Vector3 at = engine::Input::mousePosition();
        input->Post(
            engine::input_event::PointerMoved{engine::Vector2{at.x, at.y}, engine::Vector2{0, 0}});
        const int pads = engine::Input::gamepadCount();
        for (int i = 0; i < pads; ++i) input->Post(engine::input_event::GamepadConnection{false});
        for (int i = 0; i < pads; ++i) input->Post(engine::input_event::GamepadConnection{true});
    }
}

void GameBattle::End(const std::string& winner) {
    replay_.winner = winner;
    replay_.stateHash = BattleStateHash();
    replay_.input = recorder_.recording();
    StopWatching();
    state_ = State::ended;
}

void GameBattle::AfterFrame() {
    if (state_ == State::starting) {
        Begin();
        return;
    }
    const bool inMap = engine::Engine::Current().activeSceneName() == scene_;
    if (state_ == State::loading) {
        if (inMap && replay_.start && zarnoth::CTools::battle().fightStarted) {
            state_ = State::fighting;
            fightStart_ = engine::Time::time();
        } else if (!inMap && wasInMap_) {
            StopWatching();
            state_ = State::left;
        }
        wasInMap_ = wasInMap_ || inMap;
        return;
    }
    if (state_ != State::fighting) return;
    if (!inMap) {
        StopWatching();
        state_ = State::left;
    } else if (zarnoth::AnimalPlacer::run().gameEnded) {
        End(zarnoth::BattlePlacer::PlayerWon() ? "ally" : "enemy");
    } else if (engine::Time::time() - fightStart_ >= fightSeconds_) {
        // Nobody won in the match's time: a draw, and back to the menu.
        End("timeout");
        zarnoth::CTools::LoadLevelAsync("menu");
    }
}

}  // namespace zarnoth_commands
