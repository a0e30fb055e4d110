#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "persistence/SandboxLevelData.h"

namespace zarnoth {

// How often a reward that costs the player nothing (the computer's short breaks) may be
// taken: never twice within `coolDownSeconds`, and at most `perDay` times in a day.
struct RewardRule {
    std::int64_t coolDownSeconds = 0;
    int perDay = 0;
};

// When a reward was taken last and how often in the current day. Times are the system
// clock's seconds; a clock set back reads as the last time seen, so it never reopens
// a reward.
struct RewardUse {
    // The latest clock reading seen while taking it; 0: never taken.
    std::int64_t last = 0;
    // Start of the day (24 hours) that `count` is of.
    std::int64_t dayStart = 0;
    int count = 0;

    bool operator==(const RewardUse&) const = default;
};

// What a rule allows at a moment.
struct RewardWindow {
    bool open = false;
    // Until the cool-down or the day is over; 0 when open.
    std::int64_t secondsLeft = 0;
    // Takes left in the current day, counting the next one.
    int takesLeft = 0;
};

// Seconds in a day of the daily cap.
inline constexpr std::int64_t kRewardDaySeconds = 24 * 60 * 60;

// What `rule` allows at `now` for a reward used as `use`.
RewardWindow RewardAllows(const RewardUse& use, const RewardRule& rule, std::int64_t now);
// Counts one take at `now`.
void CountRewardTake(RewardUse& use, const RewardRule& rule, std::int64_t now);

// A random mission drawn for one entry of the single-player panel, kept as it is until it is
// played.
struct OfferedMission {
    PlacerStateType map = PlacerStateType::planetCramo;
    int musicIndex = -1;
    InvertType playerSpawnPos = InvertType::standard;
    std::vector<Ondata> waves;
    int prize = 0;

    bool operator==(const OfferedMission&) const = default;
};

// What the player is offered between two starts: the random missions drawn for the
// single-player panel (by entry, 0 the first) and the uses of the rewards (by reward name).
// One per game session, read from "offers_.json" in the save folder when first asked for and
// written whole at every change.
struct PlayerOffers {
    std::map<int, OfferedMission> randomMissions;
    std::map<std::string, RewardUse, std::less<>> rewards;
    bool loaded = false;

    // The offers of the running session, read from their file on first use.
    static PlayerOffers& current();
    // Writes the offers' file; false (and an error in the log) when it cannot be written.
    static bool Save();
    // The offers' file in the save folder.
    static std::filesystem::path File();

    // The file's text, and back. Parse throws std::runtime_error naming the first value
    // that is not one the game can hold.
    static std::string Encode(const PlayerOffers& offers);
    static PlayerOffers Parse(std::string_view text);
};

}  // namespace zarnoth
