#pragma once

#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "persistence/SandboxLevelData.h"

namespace zarnoth {

// The match being started: filled by the mission and sandbox starters before a map
// scene loads, read by the battle flow. Class-level only; the component has no state.
class GameModeManager : public engine::Component {
  public:
    static GameModeType gameMode;
    // The enemy waves; the one being fought is Ondata::currentWave.
    static std::vector<Ondata> waves;
    // Campaign level number; -1 for a sandbox level.
    static int levelIndex;
    // Index into the game context's battle music.
    static int musicIndex;
    static InvertType playerSpawnPos;
    // Paid for a victory; 0 for a sandbox level.
    static int winPrizeSP;

    // In a multiplayer match pause keeps time running, slow motion is refused and hits
    // do no damage.
    static bool isMultiplayer() { return gameMode == GameModeType::Multiplayer; }

    static void ResetStatics();
};

}  // namespace zarnoth
