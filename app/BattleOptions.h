#pragma once

// What one battle of `zarnoth simulate` and `zarnoth battle` is: the maps, armies and
// formations as the command line writes them, and the battle's options read from it.

#include <cstdint>
#include <iosfwd>
#include <optional>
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

// Largest army (or wave) the commands accept: as many as the save format reads.
inline constexpr int kMaxArmyUnits = 2000;

// An army written as comma-separated entries "body/head" or "body/head*count", e.g.
// "fox/fox*3,deer/snake"; a lone species stands for the pure animal ("fox" is "fox/fox").
// Species are the enumeration names ("fox", "barnOwl"), in any case. False with `error`
// set for an empty army, an unknown species, a bad count or more than kMaxArmyUnits.
bool ParseArmy(std::string_view text, std::vector<zarnoth::Animal>& out, std::string& error);
// The army as ParseArmy reads it, a run of equal animals as one entry: "fox*3,deer/snake".
std::string ArmyText(const std::vector<zarnoth::Animal>& army);
// A species enumeration name in any case.
bool ParseSpecies(std::string_view text, zarnoth::animalName& out);
// A map's scene name ("Forest") or enumeration name ("forrest"), in any case.
bool ParseMap(std::string_view text, zarnoth::PlacerStateType& out);
// A map's enumeration name ("forrest"): its file's name without ".json".
std::string MapName(zarnoth::PlacerStateType map);
// A formation name: custom, standard, circle, spear, row, rows_2, rows_3 (any case).
bool ParseFormation(std::string_view text, zarnoth::ArmyPlaceType& out);

// Where a battle fought inside a running game began: the game's clock just before its map was
// built. From there on the battle depends on nothing before it: its random streams are seeded
// again from the battle's seed and its input is recorded frame by frame.
struct BattleStart {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtime = 0;
    double fixedAccumulator = 0;
    long long frameCount = 0;
    // The screen in pixels, where the recorded pointer points (0: not kept).
    int screenWidth = 0;
    int screenHeight = 0;
};

struct BattleOptions {
    zarnoth::PlacerStateType map = zarnoth::PlacerStateType::desert;
    std::vector<zarnoth::Animal> ally;
    // Where the army stands: `custom`, a square grid; otherwise the formation, placed as an
    // enemy wave of it is.
    zarnoth::ArmyPlaceType allyFormation = zarnoth::ArmyPlaceType::custom;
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
    // A replay of a battle fought inside a running game: the run comes to the menu and asks
    // for the map; just before the map is built the clock is set to `start` and the random
    // streams seeded again (BeginBattleAt), and only then do the replay's frames play.
    std::optional<BattleStart> start;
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

}  // namespace zarnoth_commands
