#pragma once

#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "persistence/SandboxLevelData.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {

// The match being started: filled by the mission and sandbox starters before a map
// scene loads, read by the battle flow. One per game session.
struct MatchRecord {
    GameModeType gameMode = GameModeType::Campaign;
    // The enemy waves.
    std::vector<Ondata> waves;
    // Index of the wave being fought in `waves`.
    int currentWave = 0;
    // Campaign level number; -1 for a sandbox level.
    int levelIndex = 0;
    // Index into the game context's battle music.
    int musicIndex = -1;
    InvertType playerSpawnPos = InvertType::standard;
    // The prize of a victory in points (kSPPerPrizePoint SP each); 0 for a sandbox level.
    int winPrizeSP = 0;
    // The random-mission entry of the single-player panel being played; -1 for none.
    int randomMission = -1;
    // The player's army of this battle alone, in place of the saved one (an online match's,
    // which the service set); empty: the saved army.
    std::vector<DeployedUnit> army;
};

// SP a battle pays for each point of its prize.
inline constexpr int kSPPerPrizePoint = 10;

// The component has no state; its class gives the running session's match record.
class GameModeManager : public engine::Component {
  public:
    // The match record of the session the running engine belongs to.
    static MatchRecord& match();

    // In a multiplayer match pause keeps time running, slow motion is refused and hits
    // do no damage.
    static bool isMultiplayer() { return match().gameMode == GameModeType::Multiplayer; }
    // The game is paused and the clock with it (a multiplayer match keeps it running).
    static bool timeStopped();
};

}  // namespace zarnoth
