#pragma once

// Ranked and private matches on the online service, asked for off the main thread by the program
// that runs the game (the game's binary provides it when a service is configured) and fought in
// the game; the multiplayer menu starts one and asks every frame how far it has come.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarnoth {

// Where a match started in the menu stands, as Poll tells it once each.
enum class OnlineStage {
    // The service picked the match: the game fights it now (BeginBattle).
    toFight,
    // The battle is over and its replay is being played again by the service.
    judging,
    // The match is over: counted, refused, or failed.
    ended,
};

// How a ranked match ended, as the service counted it.
struct OnlineMatchOutcome {
    OnlineStage stage = OnlineStage::ended;
    // The match was played and its replay judged; false with `error` set when the service
    // could not be reached, refused or answered garbage.
    bool ok = false;
    std::string error;
    std::string opponent;
    std::int64_t opponentRating = 0;
    // "ally" (the player won), "enemy" or "timeout".
    std::string winner;
    bool verified = false;
    // Why the service refused the replay, when it did.
    std::string reason;
    std::int64_t ratingBefore = 0;
    std::int64_t ratingAfter = 0;
    // False for a friend's private match, which moves no rating and counts in no games.
    bool ranked = true;
    // The code of a private match made (StartPrivate), for friends to enter; no battle then.
    std::string code;
};

// A player of the player's last verified matches, as the service lists them (the Join Friend
// dropdown).
struct RecentOpponent {
    std::uint64_t sid = 0;
    std::string name;
    std::int64_t rating = 0;
    // Met in a private match.
    bool isFriend = false;
};

class OnlineMatches {
  public:
    virtual ~OnlineMatches() = default;
    // Starts a ranked match with the saved army of the data folder; false while one is
    // being played. StartPrivate makes a private match of the saved army instead (its
    // outcome has the code), Join plays the private match of a friend's code (unranked).
    virtual bool Start() = 0;
    virtual bool StartPrivate() = 0;
    virtual bool Join(const std::string& code) = 0;
    // Plays an unranked match against the defence army of a recent opponent or friend.
    virtual bool Challenge(std::uint64_t sid) = 0;
    // The recent opponents and friends, newest first: those the data folder kept from the
    // service's last answer, then its new answers (asked at the start and after each match).
    virtual std::vector<RecentOpponent> RecentOpponents() const = 0;
    // Each stage of the match once as it comes (a ranked or friend's match first tells
    // `toFight`, then `judging`, then `ended`; a failure or a private match made only
    // `ended`); none in between.
    virtual std::optional<OnlineMatchOutcome> Poll() = 0;
    // On the main thread, after `toFight`: the match's battle in the game. Its map loads, the
    // player fights it as any battle, and at its end its replay goes to the service.
    virtual void BeginBattle() = 0;
    virtual bool busy() const = 0;
};

}  // namespace zarnoth
