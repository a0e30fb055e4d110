#pragma once

// `zarnoth simulate` and `zarnoth battle`: one battle between an army of the player and
// one or more enemy waves on a battle map (app/BattleOptions.h), played through the
// game's own flow (app/BattleRunner.h). `simulate` plays it headless at full speed and
// prints the result as JSON; `battle` opens the window and leaves the fight to the
// player. With --level the map, waves and music come from a custom level file; with
// --replay a recorded battle plays back (app/BattleReplay.h).

#include <iosfwd>
#include <string>
#include <vector>

namespace zarnoth_commands {

// The whole command: arguments, battle, JSON on `out`. `command` is "simulate" or "battle".
int RunBattleCommand(const std::string& command, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

}  // namespace zarnoth_commands
