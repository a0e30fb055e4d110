/*
 * Turns the words of a command line into the BattleOptions of one battle. CLI11 stores simple
 * values directly in the options and the rest as text in WrittenOptions; four steps then read that
 * text in turn, each returning a message or an empty string, and the first message ends the
 * parsing with status 2. The parsers for species, maps, formations and armies compare names
 * without regard to case and can be used on their own, and ArmyText writes an army back in the
 * form ParseArmy reads. The order of the steps matters, because the waves of a level file are in
 * place before the enemy waves are looked at.
 */
#include "BattleOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "BattleSetup.h"
#include "ToolArguments.h"
#include "catalogue/SpeciesData.h"
#include "engine/ui/ScriptPlayer.h"
#include "modes/MapScenes.h"
#include "persistence/PersistenData.h"

namespace zarnoth_commands {

using zarnoth::animalName;
using zarnoth::ArmyPlaceType;
using zarnoth::PlacerStateType;

namespace {

// The sandbox's own limit on waves.
constexpr int kMaxWaves = 20;

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF, which a plain char can hold for bytes above 127.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Only moves the ends of the view; the result still points into the caller's text and lives no
// longer than that does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The position of a name is the value of its ArmyPlaceType, since ParseFormation casts the index
// straight to the enumeration. The names must stay in the order of that enumeration.
constexpr const char* kFormationNames[zarnoth::armyPlaceTypeCount] = {
    "custom", "standard", "circle", "spear", "row", "rows_2", "rows_3"};
}  // namespace

std::string MapName(PlacerStateType map) {
    std::string file = zarnoth::MapFileName(map);
    const std::string suffix = ".json";
    // "forrest.json" has 12 characters and loses 5, leaving "forrest". A name without the ending
    // is returned as it is.
    if (file.ends_with(suffix)) file.resize(file.size() - suffix.size());
    return file;
}

// Tries the enumeration values from 0 upwards and leaves `out` untouched when no name matches, as
// ParseMap and ParseFormation do too.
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
        // The scene list is indexed by the enumeration value, so it needs an entry for each map.
        // Either name of a map is accepted here, while the error message of ReadMapOrLevel lists
        // only the scene names.
        if (EqualNoCase(text, scenes[static_cast<std::size_t>(i)]) ||
            EqualNoCase(text, MapName(map))) {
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

// Cuts the text at commas, then each entry at its star and its slash, trimming spaces at each cut.
// "fox*3, deer/snake" becomes three fox/fox and one deer/snake, four animals in all. When it
// returns false, `out` may already hold the animals of the entries before the bad one, so callers
// must not use it then.
bool ParseArmy(std::string_view text, std::vector<zarnoth::Animal>& out, std::string& error) {
    out.clear();
    const std::string whole(text);
    if (Trim(text).empty()) {
        error = "empty army";
        return false;
    }
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma counts as an empty
    // entry: for "fox," the second round starts at 4, the length of the text, finds nothing and
    // reports the error. Without a trailing comma, `start` ends up one past the length and the
    // loop stops.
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
            // At most four digits are converted, which keeps std::stol far from overflow, and the
            // unit limit lies below 9999 anyway. A longer number such as 10000 is therefore
            // reported as a bad count, not as too large an army.
            const bool allDigits = !digits.empty() && digits.size() <= 4 &&
                                   std::all_of(digits.begin(), digits.end(), [](char c) {
                                       return std::isdigit(static_cast<unsigned char>(c));
                                   });
            // Zero stands for anything that is not a plain number, so "fox*", "fox*-2" and "fox*0"
            // all end in the same message.
            count = allDigits ? std::stol(std::string(digits)) : 0;
            if (count < 1) {
                error = "bad count '" + std::string(digits) + "' in '" + std::string(entry) +
                        "' (a whole number from 1)";
                return false;
            }
        }
        const std::size_t slash = pair.find('/');
        // Without a slash, find returns npos and substr takes the whole pair. Only the first slash
        // divides: "fox/deer/snake" gives the head "deer/snake", which is then refused as an
        // unknown species, as is the empty head of "fox/".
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
        // Checked before the animals are added, so that the list never grows past the limit: 1990
        // units and an entry of 11 would make 2001 and are refused.
        if (static_cast<long>(out.size()) + count > kMaxArmyUnits) {
            error = "army '" + whole + "' has more than " + std::to_string(kMaxArmyUnits) +
                    " units, the most a side can field";
            return false;
        }
        for (long i = 0; i < count; ++i)
            out.emplace_back(static_cast<int>(species[0]), static_cast<int>(species[1]));
    }
    return true;
}

// Joins only neighbours that are equal, because the order of the army has to survive: fox, fox,
// deer, fox becomes "fox*2,deer,fox" and not "fox*3,deer".
std::string ArmyText(const std::vector<zarnoth::Animal>& army) {
    std::string text;
    for (std::size_t i = 0; i < army.size();) {
        std::size_t run = 1;
        while (i + run < army.size() && army[i + run] == army[i]) ++run;
        const auto body = static_cast<animalName>(army[i].bodyID);
        const auto head = static_cast<animalName>(army[i].headID);
        if (!text.empty()) text += ',';
        text += zarnoth::AnimalNameId(body);
        // The head is left out when it equals the body, which ParseArmy reads back as the same
        // pure animal.
        if (head != body) text += "/" + std::string(zarnoth::AnimalNameId(head));
        if (run > 1) text += "*" + std::to_string(run);
        i += run;
    }
    return text;
}

namespace {

// The options as the command line writes them, before they are read into BattleOptions.
struct WrittenOptions {
    // Text that needs more than a plain conversion is kept here until the steps below read it; the
    // values given are the defaults when an option is not used.
    std::string map, ally, spawn = "standard", levelFile;
    std::vector<std::string> enemies, formations;
    std::string screenshotAt = "end";
    CLI::Option* mapOption = nullptr;
    CLI::Option* allyOption = nullptr;
};

// The options of the command: those that read straight into `out`, the others into
// `written`. The window's and the simulation's differ.
void AddOptions(CLI::App& app, bool window, BattleOptions& out, WrittenOptions& written) {
    // The option itself is kept because its count tells whether it was given at all, which the
    // text alone cannot. The pointer belongs to the CLI::App and is valid only while that lives.
    written.mapOption =
        app.add_option("--map", written.map,
                       "Battle map, by scene or map name (Desert, forrest, ...); required "
                       "unless --level")
            ->type_name("NAME");
    written.allyOption =
        app.add_option("--ally", written.ally,
                       "Your army, e.g. fox/fox*3,deer/snake (body/head*count), at most " +
                           std::to_string(kMaxArmyUnits) + " units; required unless --use-saves")
            ->type_name("ARMY");
    app.add_option("--enemy", written.enemies,
                   "An enemy wave, as an army of at most " + std::to_string(kMaxArmyUnits) +
                       " units; once per wave; required unless --level")
        ->type_name("WAVE");
    app.add_option("--formation", written.formations,
                   "Formation of each wave in turn (custom, standard, circle, spear, row, "
                   "rows_2, rows_3); later waves take the last one, default standard")
        ->type_name("NAME");
    app.add_option("--level", written.levelFile,
                   "Fight a custom level file (.zrn): its map, waves with their formations and "
                   "music, in place of --map, --enemy and --formation")
        ->type_name("FILE");
    app.add_option("--spawn", written.spawn, "Which spawn point is yours")
        ->check(CLI::IsMember({"standard", "inverted"}));
    app.add_option("--seed", out.seed, "Seed of the random generator")->type_name("N");
    app.add_option("--data-dir", out.dataDir,
                   "Folder for the save files (default: a temporary one, removed afterwards); "
                   "a folder that holds a player's saves is refused unless --use-saves; "
                   "not while a game uses it")
        ->check(NamedFolder);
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
            ->check(FiniteRange(1.0, 86400.0));
    app.add_option("--log-level", out.logLevel, "Log level (on stderr)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}));
    app.add_option("--language", out.language, "Language of the game's texts (default: Chinese)")
        ->check(CLI::IsMember({"english", "italian", "spanish", "chinese", "japanese", "russian"}))
        ->type_name("NAME");
    // Options of the window alone; the simulation does not define them. This is why
    // RunReplayCommand parses recorded arguments as those of `battle` even when it plays them
    // headless.
    if (window) {
        app.add_option("--screenshot", out.screenshot,
                       "Write a picture of the window to this PNG, then end the run")
            ->type_name("PNG");
        app.add_option("--screenshot-at", written.screenshotAt,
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
}

// Each step below reads part of what was written into `out`; it returns what is wrong
// with it, or nothing.

// The window's script, and when its picture is taken.
std::string ReadScriptAndPicture(const WrittenOptions& written, BattleOptions& out) {
    // Loads the script only to learn whether it can be read, and drops what was loaded. A bad
    // script thus ends the command with a message before any battle begins.
    if (!out.script.empty()) {
        std::string error;
        if (!engine::ScriptPlayer::Load(out.script, {}, error)) return "--script: " + error;
    }
    const std::string& at = written.screenshotAt;
    // "end" leaves screenshotAt at its negative default, the value that stands for the result
    // panel. That is also why a negative number is refused below.
    if (at != "end") {
        char* end = nullptr;
        out.screenshotAt = std::strtod(at.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12x" leaves `end` on the x and is
        // refused. Empty text leaves `end` on the terminator and would pass as 0, hence the
        // separate test for it. The finite test catches "nan", which both range comparisons would
        // let through.
        if (at.empty() || *end != '\0' || !std::isfinite(out.screenshotAt) ||
            out.screenshotAt < 0 || out.screenshotAt > 86400)
            return "--screenshot-at: '" + at +
                   "' is neither 'end' nor a number of seconds from 0 to 86400";
    }
    return {};
}

// The map: the level file's (with its waves and music), or --map's.
std::string ReadMapOrLevel(const WrittenOptions& written, BattleOptions& out) {
    const std::string& levelFile = written.levelFile;
    if (!levelFile.empty()) {
        // Options that the level would silently override are an error instead. ReadWaves relies on
        // this: beside a level file, its list of enemies is empty.
        if (written.mapOption->count() > 0 || !written.enemies.empty() ||
            !written.formations.empty())
            return "--level brings its own map and waves; --map, --enemy and --formation "
                   "cannot be given with it";
        // Nothing is copied into `out` until the file has been read and its level found playable.
        const zarnoth::LevelRead read = zarnoth::PersistenData::ReadSandboxLevelChecked(levelFile);
        if (!read.ok()) return "--level: " + read.error;
        if (!read.level->IsPlayable())
            return "--level: " + levelFile + " needs game version " +
                   std::to_string(read.level->gameVersionNeeded) + " or later";
        out.map = read.level->map;
        out.waves = read.level->ondate;
        out.musicIndex = read.level->music_index;
    } else if (written.mapOption->count() == 0) {
        return "--map is required (or --level)";
    } else if (written.enemies.empty()) {
        return "--enemy is required (or --level)";
    } else if (!ParseMap(written.map, out.map)) {
        std::string names;
        for (const std::string& n : zarnoth::MapSceneNames())
            names += (names.empty() ? "" : ", ") + n;
        return "unknown map '" + written.map + "' (" + names + ")";
    }
    return {};
}

// The player's army: --ally's, or the saved one of --use-saves; a data folder that holds a
// player's saves is never overwritten.
std::string ReadAlly(const WrittenOptions& written, BattleOptions& out) {
    // With saves in use, the army stays empty here and the folder must already hold saves. Without
    // them the rule is reversed: a named folder must hold none, since the run writes its own files
    // there.
    if (out.useSaves) {
        // A replay keeps the arguments but not --data-dir, which ReplayArguments drops, so a
        // playback could not find the saved army again.
        if (!out.record.empty())
            return "--record needs the army on the command line (--ally), not --use-saves";
        if (written.allyOption->count() > 0)
            return "--use-saves fights with the saved army; --ally cannot be given with it";
        if (out.dataDir.empty()) return "--use-saves needs --data-dir, the folder of the saves";
        if (SavesIn(out.dataDir).empty())
            return "--use-saves: '" + out.dataDir + "' holds no saves (no saves/" +
                   zarnoth::PersistenData::settingFilename() + ")";
        out.ally.clear();
        return {};
    }
    if (written.allyOption->count() == 0) return "--ally is required (or --use-saves)";
    std::string error;
    if (!ParseArmy(written.ally, out.ally, error)) return "--ally: " + error;
    if (!out.dataDir.empty()) {
        if (const auto saves = SavesIn(out.dataDir); !saves.empty())
            return "the data folder '" + out.dataDir + "' holds a player's saves (" +
                   saves.front().string() +
                   ") that this run would replace; give another --data-dir, or "
                   "--use-saves to fight with that saved army";
    }
    return {};
}

// The enemy waves of --enemy in their formations (after the level's, when both).
std::string ReadWaves(const WrittenOptions& written, BattleOptions& out) {
    const std::vector<std::string>& enemies = written.enemies;
    const std::vector<std::string>& formations = written.formations;
    if (static_cast<int>(enemies.size()) > kMaxWaves)
        return "at most " + std::to_string(kMaxWaves) + " waves";
    // Fewer formations than waves are fine, because the last one is repeated; a surplus one would
    // belong to no wave.
    if (formations.size() > enemies.size())
        return "more formations (" + std::to_string(formations.size()) + ") than waves (" +
               std::to_string(enemies.size()) + ")";
    // With a level file, the waves that ReadMapOrLevel stored must stay, and the loop below adds
    // nothing to them. Otherwise waves already in `out` are dropped, so that the command line
    // alone decides.
    if (written.levelFile.empty()) out.waves.clear();
    std::string error;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        zarnoth::Ondata wave;
        if (!ParseArmy(enemies[i], wave.enemyAnimals, error))
            return "--enemy (wave " + std::to_string(i + 1) + "): " + error;
        wave.enemyDeployment = ArmyPlaceType::standard;
        if (!formations.empty()) {
            // Waves past the end of the list take the last formation: for three waves with circle
            // and row, wave 3 has i = 2, min(2, 1) = 1, and so row.
            const std::string& f = formations[std::min(i, formations.size() - 1)];
            if (!ParseFormation(f, wave.enemyDeployment)) return "unknown formation '" + f + "'";
        }
        out.waves.push_back(std::move(wave));
    }
    return {};
}

}  // namespace

// Parses in two stages: CLI11 checks each option by itself, then the steps check how the options
// fit together. On a nonzero status `out` may be partly filled.
int ParseBattleOptions(const std::string& command, const std::vector<std::string>& args,
                       BattleOptions& out, std::ostream& msg, std::ostream& err) {
    const bool window = command == "battle";
    CLI::App app{window ? "Fight one battle in the window: your army against enemy waves."
                        : "Play one battle headless at full speed and print the result as JSON.",
                 "zarnoth " + command};
    WrittenOptions written;
    // CLI11 keeps references to the members of `out` and `written` and fills them while parsing,
    // so both must stay where they are until ParseToolArguments returns.
    AddOptions(app, window, out, written);
    if (const int status = ParseToolArguments(app, args, msg, err); status >= 0) return status;
    // ReadMapOrLevel has to come before ReadWaves: it stores the waves of a level and refuses
    // enemy waves given beside one. Only the first message is printed.
    for (auto read : {ReadScriptAndPicture, ReadMapOrLevel, ReadAlly, ReadWaves}) {
        if (const std::string wrong = read(written, out); !wrong.empty()) {
            err << "zarnoth " << command << ": " << wrong << "\n";
            return 2;
        }
    }
    // The check on --spawn admits just two words, so whatever is not "inverted" is "standard".
    out.spawn =
        written.spawn == "inverted" ? zarnoth::InvertType::inverted : zarnoth::InvertType::standard;
    return -1;
}

}  // namespace zarnoth_commands
