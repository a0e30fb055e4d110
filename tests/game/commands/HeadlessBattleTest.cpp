#include <gtest/gtest.h>

#include <string>

#include "BalancePlayers.h"
#include "BattleOptions.h"
#include "BattleRunner.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"

namespace {

using zarnoth_commands::BattleOptions;
using zarnoth_commands::BattleResult;
using zarnoth_commands::ParseArmy;
using zarnoth_commands::RunBattle;

// Six against six of mixed species on the desert, long enough for the first dead to fly
// and come to rest.
BattleOptions Skirmish(std::uint32_t seed) {
    BattleOptions o;
    std::string error;
    EXPECT_TRUE(ParseArmy("fox/wolf*3,deer/crow*3", o.ally, error)) << error;
    EXPECT_TRUE(ParseArmy("boar/snake*3,goat/goose*3", o.waves.emplace_back().enemyAnimals, error))
        << error;
    o.waves.back().enemyDeployment = zarnoth::ArmyPlaceType::standard;
    o.seed = seed;
    o.logLevel = "off";
    o.maxGameSeconds = 30;
    return o;
}

BattleResult Play(const BattleOptions& o) {
    BattleResult r;
    std::string error;
    EXPECT_TRUE(RunBattle(o, false, r, error)) << error;
    return r;
}

// Nobody watches a simulation, so it poses nothing and skips the GUI pass; the battle
// must not depend on either.
TEST(HeadlessBattle, PosesAndTheGuiPassChangeNothing) {
    BattleOptions o = Skirmish(5);
    const BattleResult bare = Play(o);
    o.poses = true;
    const BattleResult posed = Play(o);
    EXPECT_GT(bare.allyKills + bare.enemyKills, 0) << "someone died and was flung";
    EXPECT_EQ(bare.stateHash, posed.stateHash);
    EXPECT_EQ(bare.winner, posed.winner);
    EXPECT_EQ(bare.gameSeconds, posed.gameSeconds);
    EXPECT_EQ(bare.allyKills, posed.allyKills);
    EXPECT_EQ(bare.enemyKills, posed.enemyKills);
}

// Every attack family strikes on the shape of its move and its own pace; whether the units
// are posed or not changes none of it.
TEST(HeadlessBattle, EveryAttackFamilyStrikesTheSamePosedOrNot) {
    BattleOptions o;
    std::string error;
    // A charge, a peck, a bite, a kick, a claw, a swing, a breath and a sting a side.
    ASSERT_TRUE(ParseArmy("deer,crow,fox,horse,panther,elephant,dragon,ant", o.ally, error))
        << error;
    ASSERT_TRUE(ParseArmy("elk,goose,wolf,camel,crab,giraffe,phoenix,hummingbird",
                          o.waves.emplace_back().enemyAnimals, error))
        << error;
    o.waves.back().enemyDeployment = zarnoth::ArmyPlaceType::standard;
    o.seed = 3;
    o.logLevel = "off";
    o.maxGameSeconds = 30;
    const BattleResult bare = Play(o);
    o.poses = true;
    const BattleResult posed = Play(o);
    EXPECT_GT(bare.allyLifeLost, 0);
    EXPECT_GT(bare.enemyLifeLost, 0);
    EXPECT_EQ(bare.stateHash, posed.stateHash);
    EXPECT_EQ(bare.allyAttacks, posed.allyAttacks);
    EXPECT_EQ(bare.enemyDamage, posed.enemyDamage);
}

TEST(HeadlessBattle, TheSameSeedEndsInTheSameStateAndAnotherSeedDoesNot) {
    const BattleResult first = Play(Skirmish(5));
    const BattleResult again = Play(Skirmish(5));
    const BattleResult other = Play(Skirmish(6));
    EXPECT_FALSE(first.stateHash.empty());
    EXPECT_EQ(first.stateHash, again.stateHash);
    EXPECT_NE(first.stateHash, other.stateHash);
}

}  // namespace

// One on one, each side hurts the other whatever their sizes: a tall head reaches down to
// a short animal, a short one up to a tall one, and two long bodies that meet head to head
// bite each other rather than pushing until the cap.
TEST(HeadlessBattle, EveryBiteReachesWhatItFaces) {
    const char* pairs[][2] = {{"giraffe", "ant"},         {"ant", "giraffe"},
                              {"giraffe", "chicken"},     {"elephant", "elephant"},
                              {"elephant", "snake"},      {"shark", "shark"},
                              {"elephant", "hummingbird"}};
    for (const auto& [ally, enemy] : pairs) {
        BattleOptions o;
        std::string error;
        ASSERT_TRUE(ParseArmy(ally, o.ally, error)) << error;
        ASSERT_TRUE(ParseArmy(enemy, o.waves.emplace_back().enemyAnimals, error)) << error;
        o.waves.back().enemyDeployment = zarnoth::ArmyPlaceType::standard;
        o.seed = 1;
        o.logLevel = "off";
        o.maxGameSeconds = 120;
        const BattleResult r = Play(o);
        EXPECT_GT(r.enemyLifeLost, 0) << ally << " never hurt " << enemy;
        EXPECT_GT(r.allyLifeLost, 0) << enemy << " never hurt " << ally;
        EXPECT_EQ(r.allyLifeAtStart > 0 && r.enemyLifeAtStart > 0, true);
    }
}

// The largest battle the game fields, 2000 units a side, comes together and fights until the
// cap: every unit placed, both sides hurt and every unit accounted for at the end.
TEST(HeadlessBattle, TwoThousandASideFightUntilTheCap) {
    BattleOptions o;
    std::string error;
    ASSERT_TRUE(ParseArmy("fox/wolf*1000,deer/crow*1000", o.ally, error)) << error;
    ASSERT_TRUE(
        ParseArmy("boar/snake*1000,goat/goose*1000", o.waves.emplace_back().enemyAnimals, error))
        << error;
    o.waves.back().enemyDeployment = zarnoth::ArmyPlaceType::standard;
    o.map = zarnoth::PlacerStateType::hangar;
    o.seed = 1;
    o.logLevel = "off";
    o.maxGameSeconds = 1;
    const BattleResult r = Play(o);
    EXPECT_EQ(r.winner, "timeout");
    const zarnoth_commands::balance::BalanceCatalogue catalogue(
        zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json"));
    EXPECT_EQ(r.allyLifeAtStart, catalogue.Life(o.ally)) << "every ally unit on the field";
    EXPECT_GT(r.allyLifeLost, 0);
    EXPECT_GT(r.enemyLifeLost, 0);
    EXPECT_EQ(r.allySurvivors.size() + static_cast<std::size_t>(r.enemyKills), 2000u);
    EXPECT_EQ(r.enemySurvivors.size() + static_cast<std::size_t>(r.allyKills), 2000u);
}
