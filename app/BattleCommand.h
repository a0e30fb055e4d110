#pragma once

// `zarnoth simulate` and `zarnoth battle`: one battle between an army of the player and
// one or more enemy waves on a battle map, set up through the game's own flow (the match
// record, the saved army and owned list in a data folder, the map scene and its placer).
// `simulate` plays it headless at full speed and prints the result as JSON; `battle`
// opens the window and leaves the fight to the player. With --level the map, waves and
// music come from a custom level file.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "persistence/SandboxLevelData.h"

namespace engine {
class InputRecorder;
class InputReplay;
}  // namespace engine

namespace zarnoth_commands {

// Largest army (or wave) the commands accept.
inline constexpr int kMaxArmyUnits = 500;

// An army written as comma-separated entries "body/head" or "body/head*count", e.g.
// "fox/fox*3,deer/snake"; a lone species stands for the pure animal ("fox" is "fox/fox").
// Species are the enumeration names ("fox", "barnOwl"), in any case. False with `error`
// set for an empty army, an unknown species, a bad count or more than kMaxArmyUnits.
bool ParseArmy(std::string_view text, std::vector<zarnoth::Animal>& out, std::string& error);
// A species enumeration name in any case.
bool ParseSpecies(std::string_view text, zarnoth::animalName& out);
// A map's scene name ("Forest") or enumeration name ("forrest"), in any case.
bool ParseMap(std::string_view text, zarnoth::PlacerStateType& out);
// A formation name: custom, standard, circle, spear, row, rows_2, rows_3 (any case).
bool ParseFormation(std::string_view text, zarnoth::ArmyPlaceType& out);

struct BattleOptions {
    zarnoth::PlacerStateType map = zarnoth::PlacerStateType::desert;
    std::vector<zarnoth::Animal> ally;
    std::vector<zarnoth::Ondata> waves;
    zarnoth::InvertType spawn = zarnoth::InvertType::standard;
    // The battle track (-1: a random one).
    std::int32_t musicIndex = 0;
    std::uint32_t seed = 0;
    // Empty: a temporary folder, removed afterwards.
    std::string dataDir;
    // Fight with the saved army of the player's saves in dataDir (no `ally` then).
    bool useSaves = false;
    // Game seconds of fighting after which a simulation stops as a timeout.
    double maxGameSeconds = 600;
    std::string logLevel = "warning";
    // Empty: the game's own start language.
    std::string language;
    // In the window: a picture of it, `screenshotAt` game seconds into the fight (or,
    // when negative, once the result panel has been up for a moment); the run then ends.
    std::string screenshot;
    double screenshotAt = -1;
    // In the window: timed input commands to play (docs/script-commands.md).
    std::string script;
    // In the window: the replay file to write (app/BattleReplay.h).
    std::string record;
    // Every frame's input goes into `recorder`, or comes from `replay` in place of the
    // devices and the script (neither owned; null: none).
    engine::InputRecorder* recorder = nullptr;
    engine::InputReplay* replay = nullptr;
    // Headless, the player's input drives the followed unit as in the window (a replay).
    bool playerControl = false;
    // In the window: the graphics quality level (negative: the game's own choice).
    int quality = -1;
    // Headless: evaluate the animation poses and run the GUI pass all the same (nobody
    // sees them; they must not change the battle).
    bool poses = false;
};

// The arguments after the command word. Returns -1 when the battle should run, else the
// exit status (0 after --help, 2 for bad arguments, with the message written to `err`).
int ParseBattleOptions(const std::string& command, const std::vector<std::string>& args,
                       BattleOptions& out, std::ostream& msg, std::ostream& err);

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
    std::vector<UnitState> allySurvivors;
    std::vector<UnitState> enemySurvivors;
    double wallSeconds = 0;
    // Game seconds per wall second.
    double speed = 0;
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

// The whole command: arguments, battle, JSON on `out`. `command` is "simulate" or "battle".
int RunBattleCommand(const std::string& command, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

}  // namespace zarnoth_commands
