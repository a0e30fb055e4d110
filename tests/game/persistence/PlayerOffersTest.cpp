/*
 * Checks two things about the offers made to a player: when a reward may be taken, and which offer
 * files are accepted. The reward functions work on plain values with the time passed in, so a
 * clock set back is just a smaller number and no test has to wait. Taking a reward updates the
 * usage value that the permission check reads. The file tests send offers through encoding and
 * parsing, then give the parser texts with one thing wrong in each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/PlayerOffers.h"

namespace persistence_test {
namespace {

using zarnoth::kRewardDaySeconds;
using zarnoth::RewardRule;
using zarnoth::RewardUse;
using zarnoth::RewardWindow;

constexpr RewardRule kRule{.coolDownSeconds = 600, .perDay = 3};
constexpr std::int64_t kStart = 1'000'000;

TEST(RewardRule, CoolDownDailyCapAndAClockSetBack) {
    // The usage values are the last take, the start of the day and the takes in that day. The
    // window holds whether it is open, the seconds left and the takes left.
    struct Case {
        const char* what;
        RewardUse use;
        std::int64_t now;
        RewardWindow window;
    };
    // After 100 of 600 seconds, 500 remain. With the clock set back, time counts as standing at
    // the last take, so 600 remain rather than days. In the first cap case the cool-down ends at
    // exactly 1200 + 600 = 1800, so the wait left comes from the cap alone. A full day after the
    // start is already the new day.
    const std::vector<Case> cases{
        {"never taken", {}, kStart, {true, 0, 3}},
        {"cooling down", {kStart, kStart, 1}, kStart + 100, {false, 500, 2}},
        {"cooled down", {kStart, kStart, 1}, kStart + 600, {true, 0, 2}},
        {"clock set back: the cool-down starts again from the last take",
         {kStart, kStart, 1},
         kStart - 5 * kRewardDaySeconds,
         {false, 600, 2}},
        {"cap reached: closed until the day ends",
         {kStart + 1200, kStart, 3},
         kStart + 1800,
         {false, kRewardDaySeconds - 1800, 0}},
        {"cap reached, clock set back a day: still closed",
         {kStart + 1200, kStart, 3},
         kStart - kRewardDaySeconds,
         {false, kRewardDaySeconds - 1200, 0}},
        {"a new day opens the cap",
         {kStart + 1200, kStart, 3},
         kStart + kRewardDaySeconds,
         {true, 0, 3}},
    };
    for (const Case& c : cases) {
        const RewardWindow window = zarnoth::RewardAllows(c.use, kRule, c.now);
        EXPECT_EQ(window.open, c.window.open) << c.what;
        EXPECT_EQ(window.secondsLeft, c.window.secondsLeft) << c.what;
        EXPECT_EQ(window.takesLeft, c.window.takesLeft) << c.what;
    }
}

TEST(RewardRule, ATakeCountsInItsDayAndNeverMovesTheClockBack) {
    RewardUse use;
    zarnoth::CountRewardTake(use, kRule, kStart);
    EXPECT_EQ(use, (RewardUse{kStart, kStart, 1}));
    // The last take stays at kStart instead of moving to 50 seconds before it. The take is counted
    // even though the cool-down is running, so asking for permission is up to the caller.
    zarnoth::CountRewardTake(use, kRule, kStart - 50);
    EXPECT_EQ(use, (RewardUse{kStart, kStart, 2})) << "an earlier clock counts as the last time";
    // Exactly one day on, the count restarts at 1 and the day starts at this take.
    zarnoth::CountRewardTake(use, kRule, kStart + kRewardDaySeconds);
    EXPECT_EQ(use, (RewardUse{kStart + kRewardDaySeconds, kStart + kRewardDaySeconds, 1}))
        << "a new day";
}

TEST(PlayerOffersFile, ReadsBackWhatItWrites) {
    zarnoth::PlayerOffers offers;
    zarnoth::OfferedMission mission;
    mission.map = zarnoth::PlacerStateType::castle;
    mission.musicIndex = 3;
    mission.playerSpawnPos = zarnoth::InvertType::inverted;
    mission.prize = 9;
    mission.waves.resize(2);
    mission.waves[0].enemyAnimals = {{1, 1}, {4, 7}};
    mission.waves[0].enemyDeployment = zarnoth::ArmyPlaceType::circle;
    // Species 34 is the highest accepted; 35 is refused in the test below.
    mission.waves[1].enemyAnimals = {{34, 0}};
    // Filling just entry 2 lets the comparison of the whole container show an entry that came back
    // in the wrong place.
    offers.randomMissions[2] = mission;
    offers.rewards["coin"] = {kStart + 5, kStart, 2};
    const zarnoth::PlayerOffers back =
        zarnoth::PlayerOffers::Parse(zarnoth::PlayerOffers::Encode(offers));
    EXPECT_EQ(back.randomMissions, offers.randomMissions);
    EXPECT_EQ(back.rewards, offers.rewards);
}

TEST(PlayerOffersFile, RefusesWhatTheGameCannotHold) {
    const char* unit = R"("waves": [{"formation": 1, "units": [[0, 0]]}])";
    // The fields are added behind a complete set of values, so the case with map 16 holds "map"
    // twice. The parser must not settle for the valid 1 that comes first.
    auto mission = [&](const std::string& fields) {
        return R"({"randomMissions": [{"entry": 0, "map": 1, "music": -1, "spawn": 0, "prize": 7, )" +
               fields + "}]}";
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not JSON", "{"},
        {"a list", "[]"},
        {"a map the game does not have", mission(std::string(unit) + R"(, "map": 16)")},
        {"a species the game does not have",
         mission(R"("waves": [{"formation": 1, "units": [[35, 0]]}])")},
        {"a unit that is not a pair", mission(R"("waves": [{"formation": 1, "units": [[1]]}])")},
        {"an empty wave", mission(R"("waves": [{"formation": 1, "units": []}])")},
        {"no wave", mission(R"("waves": [])")},
        {"a formation the game does not have",
         mission(R"("waves": [{"formation": 7, "units": [[0, 0]]}])")},
        {"a negative count", R"({"rewards": {"coin": {"last": 1, "dayStart": 1, "count": -1}}})"},
        {"a time that is text",
         R"({"rewards": {"coin": {"last": "1", "dayStart": 1, "count": 1}}})"},
    };
    for (const auto& [what, text] : cases)
        EXPECT_THROW(zarnoth::PlayerOffers::Parse(text), std::runtime_error) << what;
    // The same template with a good wave is accepted, so the refusals above come from the fault in
    // each text and not from the template.
    EXPECT_NO_THROW(zarnoth::PlayerOffers::Parse(mission(unit)));
}

}  // namespace
}  // namespace persistence_test
