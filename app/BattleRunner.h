#pragma once

// Playing battles: one headless at full speed or in a window (RunBattle), or a batch of
// them on threads (RunBattles), each set up through the game's own flow (the match
// record, the saved army and owned list in a data folder, the map scene and its placer),
// and what a battle ends with (BattleResult, and its JSON).

#include <functional>
#include <string>
#include <vector>

#include "BattleOptions.h"
#include "core/GameTypes.h"

namespace zarnoth_commands {

struct UnitState {
    zarnoth::animalName body = zarnoth::animalName::unknown;
    zarnoth::animalName head = zarnoth::animalName::unknown;
    int life = 0;
};

struct BattleResult {
    // "ally", "enemy", or "timeout" when the cap on game seconds was reached first (or the
    // window closed before the end).
    std::string winner;
    // From the fight's start until the result panel stands (or the cap).
    double gameSeconds = 0;
    // Waves the player's army faced, the one it fell in included.
    int wavesFought = 0;
    // Enemy units the player's side killed, and player units the enemy killed.
    int allyKills = 0;
    int enemyKills = 0;
    // Each side's life as its units came onto the field (every wave's), and how much of it
    // the other side took.
    int allyLifeAtStart = 0;
    int enemyLifeAtStart = 0;
    int allyLifeLost = 0;
    int enemyLifeLost = 0;
    // Each side's attacks begun, the life its blows took and the seconds its units stood
    // alive in the fight, added up (BattleRun::SideTally).
    int allyAttacks = 0;
    int enemyAttacks = 0;
    int allyDamage = 0;
    int enemyDamage = 0;
    double allyUnitSeconds = 0;
    double enemyUnitSeconds = 0;
    std::vector<UnitState> allySurvivors;
    std::vector<UnitState> enemySurvivors;
    double wallSeconds = 0;
    // CPU time of the thread that played the fight, over the same span.
    double cpuSeconds = 0;
    // Game seconds per wall second.
    double speed = 0;
    // Frames drawn a wall second during the fight, in a window (0 headless).
    double framesPerSecond = 0;
    // A save of the game failed during the run (the previous files are kept).
    int failedSaves = 0;
    // BattleStateHash() when the result was taken: a replay ends with the same.
    std::string stateHash;
};

// The result as one JSON object.
std::string ResultJson(const BattleResult& result);

// Plays one battle: headless at full speed (`window` false) or in a window until it is
// closed. False with `error` set when the run could not be set up.
bool RunBattle(const BattleOptions& options, bool window, BattleResult& result, std::string& error);

// One battle of a batch: played (`done`), and either its result or why it could not be.
struct BattleOutcome {
    bool done = false;
    bool ok = false;
    // Wall seconds the whole run took, setting up included.
    double seconds = 0;
    BattleResult result;
    std::string error;
};

// One job a core of this machine.
int DefaultJobs();

// Plays every battle headless (as RunBattle), up to `jobs` at once on threads of their
// own, each in a session and on an engine of its own; the outcomes come in the order of
// `battles` and are the same for any number of jobs. `progress`, when given, is called on
// the calling thread after each battle ends, with the outcomes so far.
std::vector<BattleOutcome> RunBattles(
    const std::vector<BattleOptions>& battles, int jobs,
    const std::function<void(const std::vector<BattleOutcome>&)>& progress = {});

}  // namespace zarnoth_commands
