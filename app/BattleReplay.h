#pragma once

// Replays of `zarnoth battle`: `--record FILE` writes the seed, the arguments and every
// frame's input of a fought battle; `zarnoth battle --replay FILE` (in the window) and
// `zarnoth simulate --replay FILE` (headless) play it back to the same end. A replay file
// is JSON (format "zarnoth-replay", version kReplayVersion) and is read as untrusted input.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "BattleOptions.h"
#include "BattleRunner.h"
#include "engine/input/InputRecording.h"

namespace zarnoth_commands {

inline constexpr int kReplayVersion = 1;

struct ReplayFile {
    // The command line after "battle", without the options that do not change the fight
    // (--record, --script, --screenshot, --screenshot-at, --data-dir, --log-level).
    std::vector<std::string> arguments;
    std::uint32_t seed = 0;
    // Nobody held the controls: the followed unit fought under its AI, as in `simulate`.
    bool autopilot = false;
    // A battle fought inside a running game (an online match in the window): where it
    // began; its frames are those from just before its map was built. None: the frames
    // of the whole run from the game's start.
    std::optional<BattleStart> start;
    engine::InputRecording input;
    // How the recorded run ended, for the replay to compare with.
    std::string winner;
    std::string stateHash;
};

// The arguments worth keeping in a replay (see ReplayFile::arguments).
std::vector<std::string> ReplayArguments(const std::vector<std::string>& args);

// The file's JSON text, and the file read back: false with `error` set (what is wrong and
// where) for anything but a well-formed replay of this version.
std::string ReplayJson(const ReplayFile& replay);
bool ParseReplay(const std::string& text, ReplayFile& out, std::string& error);
bool WriteReplay(const std::string& path, const ReplayFile& replay, std::string& error);
bool ReadReplay(const std::string& path, ReplayFile& out, std::string& error);

// A digest of the battle's state: time, and every unit's side, place, turn and life.
std::string BattleStateHash();

// The command line asks for a replay (--replay FILE).
bool ReplayAsked(const std::vector<std::string>& args);
// `zarnoth simulate|battle --replay FILE [--data-dir DIR] [--log-level LEVEL]`: plays the
// file back, prints the result as JSON; exit 1 when the file is unreadable or the replay
// ends otherwise than the recording, 2 for a bad command line.
int RunReplayCommand(const std::string& command, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

// After a recorded run: the replay of `options`, `input` and `result` written to
// options.record.
bool SaveRecording(const BattleOptions& options, const std::vector<std::string>& args,
                   const engine::InputRecording& input, const BattleResult& result,
                   std::string& error);

}  // namespace zarnoth_commands
