#pragma once

#include <cstdint>
#include <string>

#include "persistence/PlayerOffers.h"

namespace zarnoth {

// The rewards of the reward buttons, each limited on its own.
enum class LimitedReward { coin, animal, invincibility };

// How often the rewards may be taken where they cost the player nothing (a computer's short
// break rather than a video): each has a cool-down and a daily cap. Their uses are kept in
// the player's offers (PlayerOffers), so a restart does not reopen them, and a system clock
// set back reads as the last time seen. Where the host shows videos nothing is limited.
class RewardLimits {
  public:
    static RewardRule Rule(LimitedReward reward);
    // The name the reward's uses are kept under ("coin", "animal", "invincibility").
    static const char* Name(LimitedReward reward);
    // Whether the running host's rewards are limited.
    static bool Limited();
    // What the reward's rule allows now; always open where nothing is limited.
    static RewardWindow Window(LimitedReward reward);
    // True when the reward may be asked for now; otherwise the player is told when it opens
    // again.
    static bool MayAsk(LimitedReward reward);
    // Counts one grant and keeps it in the offers' file.
    static void CountGrant(LimitedReward reward);
    // The button's line under its label: the takes left today, or the time until the next;
    // empty where nothing is limited.
    static std::string Status(LimitedReward reward);
    // "m:ss" below an hour, else "h:mm".
    static std::string Duration(std::int64_t seconds);
};

}  // namespace zarnoth
