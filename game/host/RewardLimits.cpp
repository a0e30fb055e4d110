/*
 * Decides whether a reward may be taken now and puts the answer into words for the player. Each
 * check joins the reward's fixed rule with the use recorded in the player's offers and hands both
 * to RewardAllows with the current time. Window and Status leave that record as it is; CountGrant
 * changes and saves it, so it has to run once for each reward given, or the cool-down and the
 * daily cap do not move.
 */
#include "host/RewardLimits.h"

#include <cstdio>

#include "core/ColorMess.h"
#include "engine/platform/SystemInfo.h"
#include "host/AndroidTool.h"
#include "localisation/Language.h"

namespace zarnoth {

RewardRule RewardLimits::Rule(LimitedReward reward) {
    switch (reward) {
        case LimitedReward::coin:
            return {.coolDownSeconds = 10 * 60, .perDay = 5};
        case LimitedReward::animal:
            return {.coolDownSeconds = 30 * 60, .perDay = 3};
        case LimitedReward::invincibility:
            return {.coolDownSeconds = 2 * 60, .perDay = 10};
    }
    return {};
}

// These strings are the keys of the recorded uses: with a changed one the earlier record is no
// longer found, and the reward counts as never taken.
const char* RewardLimits::Name(LimitedReward reward) {
    switch (reward) {
        case LimitedReward::coin:
            return "coin";
        case LimitedReward::animal:
            return "animal";
        case LimitedReward::invincibility:
            return "invincibility";
    }
    return "";
}

bool RewardLimits::Limited() {
    return AndroidTool::single().RewardsAreFree();
}

RewardWindow RewardLimits::Window(LimitedReward reward) {
    const RewardRule rule = Rule(reward);
    if (!Limited()) return {.open = true, .secondsLeft = 0, .takesLeft = rule.perDay};
    const PlayerOffers& offers = PlayerOffers::current();
    // A reward without a record is judged by an empty use, and asking adds no entry.
    const auto use = offers.rewards.find(Name(reward));
    return RewardAllows(use == offers.rewards.end() ? RewardUse{} : use->second, rule,
                        engine::SystemInfo::Now());
}

bool RewardLimits::MayAsk(LimitedReward reward) {
    const RewardWindow window = Window(reward);
    if (window.open) return true;
    AddMessColor(Language::Format("reward_not_yet", {Duration(window.secondsLeft)}),
                 engine::Color::yellow());
    return false;
}

void RewardLimits::CountGrant(LimitedReward reward) {
    if (!Limited()) return;
    // The first grant creates the entry through operator[]; the count is changed in place, so it
    // must come before Save.
    CountRewardTake(PlayerOffers::current().rewards[Name(reward)], Rule(reward),
                    engine::SystemInfo::Now());
    PlayerOffers::Save();
}

std::string RewardLimits::Status(LimitedReward reward) {
    if (!Limited()) return {};
    const RewardWindow window = Window(reward);
    if (window.open) return Language::Format("reward_left", {std::to_string(window.takesLeft)});
    return Language::Format("reward_next_in", {Duration(window.secondsLeft)});
}

std::string RewardLimits::Duration(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // 125 seconds give "2:05".
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    } else {
        // Rounded up, so the last minute still shows as one.
        const std::int64_t minutes = (seconds + 59) / 60;
        // 3600 seconds give "1:00"; 3601 round up to 61 minutes, "1:01".
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
    }
    return text;
}

}  // namespace zarnoth
