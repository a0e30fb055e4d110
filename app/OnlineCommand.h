#pragma once

// `zarnoth online match --online URL [--data-dir DIR]`: a ranked match on the online service,
// played headless with the saved army: the player registered on the first call (the id and
// secret kept in the data folder's online.json, readable by its owner only), the army
// uploaded as the player's defence army, an opponent picked by the service, the battle
// played and its replay uploaded, and the service's verdict printed as JSON.
// `zarnoth online player --online URL`: the player's rating and ranking.
// `zarnoth online private` makes a private match of the saved army and prints its code;
// `zarnoth online join --code CODE` plays a friend's (unranked); `zarnoth online recent`
// lists the last opponents and friends, `zarnoth online challenge --opponent ID` plays one of
// them (unranked). `zarnoth online levels [--order newest|played]` lists
// the shared levels, `share --file FILE` shares one, `download --level ID` adds one to the
// custom levels as an import does, `rate --level ID --stars N` rates one.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "modes/ProgressMenu.h"
#include "persistence/OnlineMatches.h"
#include "persistence/SharedLevels.h"
#include "persistence/Workshop.h"

namespace zarnoth_commands {

// The game's side of the online service: its ranked matches and the player's ranking.
class OnlineService : public zarnoth::OnlineMatches, public zarnoth::PlayerRanking {
  public:
    // The battle of a match is being fought: the game's frames are then of a fixed length
    // (a sixtieth of a second, as the float the clock reads), so its replay plays it alike.
    virtual bool fighting() const = 0;
};

// The game's ranked matches on `service` (the Multiplayer menu's matchmaking): asked for on a
// thread of their own with the saved army of the data folder `dataDir`, fought in the game
// and judged by the service from the battle's replay (its frames from the battle's start);
// and the player's rating and place on the service (its `player`
// answer), asked on a thread at the start for a player registered there and after every match.
std::unique_ptr<OnlineService> MakeOnlineMatches(const std::string& service,
                                                 const std::string& caFile,
                                                 const std::filesystem::path& dataDir);

// The shared levels of `service` for the sandbox menu's browser: each request on a thread of its
// own, as `zarnoth online levels`, `download` and `rate` make it, with the data folder `dataDir`
// (the player registered there on the first request).
std::unique_ptr<zarnoth::SharedLevels> MakeSharedLevels(const std::string& service,
                                                        const std::string& caFile,
                                                        const std::filesystem::path& dataDir);

// The level maker's workshop on `service`: a shared level uploaded as `zarnoth online share`
// uploads it, on a thread of its own, with the data folder `dataDir`.
std::shared_ptr<zarnoth::WorkshopService> MakeOnlineWorkshop(const std::string& service,
                                                             const std::string& caFile,
                                                             const std::filesystem::path& dataDir);

// The recent opponents and friends on `service` the data folder kept (online_recent.json,
// read as outside input: none when missing, unreadable or of another service; names cleaned,
// at most 10, the list cut before the first entry that is not one).
std::vector<zarnoth::RecentOpponent> KeptRecentOpponents(const std::string& service);

// The service the player last played on, as the data folder's online.json names it (empty
// when none or unreadable).
std::string RememberedService();

// The arguments after "online". Exit status: 0 when done (the match verified), 1 when the
// service is unreachable, refuses or answers garbage (with the reason on `err`), 2 for bad
// arguments.
int RunOnlineCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarnoth_commands
