#pragma once

// A battle fought inside the running game (an online match in the window), as its replay
// plays it headless: the match record and army of the battle's arguments are set and its map
// asked for at the end of the frame it is asked in; just before the map is built the battle
// begins as a replay of it begins (the clock taken, the random streams seeded from the
// battle's seed), the player's input is recorded frame by frame from the next frame on, and
// the state is taken at the end of the frame the fight ends in. The game's frames must then be of
// one fixed length, the float the clock reads (kBattleFrameSeconds).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BattleOptions.h"
#include "BattleReplay.h"
#include "engine/input/InputRecording.h"

namespace engine {
class Engine;
}  // namespace engine

namespace zarnoth_commands {

// The length of a frame of a battle fought in the game.
inline constexpr double kBattleFrameSeconds = static_cast<float>(1.0 / 60.0);

class GameBattleWatch;

class GameBattle {
  public:
    enum class State {
        // Asked for: it begins at the end of this frame.
        starting,
        // Its map is loading or its units are placed.
        loading,
        fighting,
        // Won, lost, or a draw after `fightSeconds`: replay() holds it.
        ended,
        // The player went back to the menu before its end.
        left,
    };

    // The battle of `arguments` (as `zarnoth battle` takes them, already read into `options`),
    // a draw after `fightSeconds` of fighting. Begins at the end of the running engine's
    // current frame.
    GameBattle(std::vector<std::string> arguments, const BattleOptions& options,
               double fightSeconds);
    ~GameBattle();
    GameBattle(const GameBattle&) = delete;
    GameBattle& operator=(const GameBattle&) = delete;

    State state() const { return state_; }
    bool over() const { return state_ == State::ended || state_ == State::left; }
    // The replay of the battle once it has ended: its arguments, seed, start, input, winner
    // and state hash.
    const ReplayFile& replay() const { return replay_; }

    // The end of a frame, and a scene about to be built (GameBattleWatch).
    void AfterFrame();
    void SceneBuilding(const std::string& scene);

  private:
    void Begin();
    void End(const std::string& winner);
    void StopWatching();

    BattleOptions options_;
    double fightSeconds_;
    std::string scene_;
    State state_ = State::starting;
    bool wasInMap_ = false;
    double fightStart_ = 0;
    ReplayFile replay_;
    engine::InputRecorder recorder_;
    GameBattleWatch* watch_ = nullptr;
    const engine::Engine* engine_ = nullptr;
};

}  // namespace zarnoth_commands
