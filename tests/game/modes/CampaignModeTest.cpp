/*
 * Plays battles in the arena frame by frame and checks how they run and what they leave behind:
 * the pause between waves, the end by defeat or sudden death, the payment, the progress and the
 * saved records. Mission prepares the armies and the match, a test then adjusts the prize or
 * level, and GoTo("arena") starts the battle. Most tests take the AI away and use Fall to decide
 * which side loses, so the outcome doesn't hang on the fighting. The match, the records and the
 * offers are shared state, so tests with several cases redo the whole setup for each.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../army/ArmyFixture.h"
#include "army/BattlePlacer.h"
#include "battle/CToolsBattle.h"
#include "core/ColorMess.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"
#include "modes/CampaignMode.h"
#include "modes/LevelStarter.h"
#include "modes/SandboxMode.h"
#include "persistence/PlayerOffers.h"

namespace modes_test {
namespace {

using army_test::kCrow;
using army_test::kDeer;
using zarnoth::AnimalPlacer;
using zarnoth::CampaignMode;
using zarnoth::factionType;
using zarnoth::GameModeManager;
using zarnoth::GameModeType;
using zarnoth::PersistenData;

constexpr const char* kResultText = "battlePanel/endBattlePanel/resultBG/resultText";

class CampaignModeTest : public army_test::ArmyTest {
  protected:
    // The table of makers is indexed by game mode, and each maker adds its mode's component to the
    // battlefield object it is given. The last test replaces these entries with the game's own.
    void SetUp() override {
        ArmyTest::SetUp();
        auto& makers = zarnoth::BattlefieldManager::placers().placerMakers;
        makers[static_cast<std::size_t>(GameModeType::Campaign)] = [](engine::GameObject& field) {
            field.AddComponent<CampaignMode>();
        };
        makers[static_cast<std::size_t>(GameModeType::Sandbox)] = [](engine::GameObject& field) {
            field.AddComponent<zarnoth::SandboxMode>();
        };
    }

    // A campaign mission of `waves` waves of `enemies` crows against `allies` deer.
    void Mission(int allies, int waves, int enemies, GameModeType mode = GameModeType::Campaign) {
        // The deer are first owned and then given places 2 units apart along x, so three of them
        // stand at 0, 2 and 4.
        Own(kDeer, kDeer, allies);
        for (int i = 0; i < allies; ++i)
            Save(kDeer, kDeer, engine::Vector3(2.0f * static_cast<float>(i), 0, 0));
        // One call for each wave, all alike: Mission(1, 3, 8) gives three waves of eight crows.
        for (int w = 0; w < waves; ++w)
            Wave(std::vector<zarnoth::Animal>(static_cast<std::size_t>(enemies), {kCrow, kCrow}));
        // Only the mode is set here. Prize, level and random mission are for the test to set
        // between this call and GoTo.
        GameModeManager::match().gameMode = mode;
    }
    // Leaves the units standing where they are, so only the battle flow moves.
    struct StandStill : zarnoth::BattleAI {
        void GiveBattleAI(zarnoth::AnimalBody&) override {}
    };
    // The placer keeps a plain pointer, so the object is static to outlive this call. The tests
    // call this before GoTo, so the units are placed with the idle AI already in force.
    static void WithoutAI() {
        static StandStill standStill;
        zarnoth::AnimalPlacer::run().battleAI = &standStill;
    }
    // Only sets the life to zero. The battle has to notice it by itself, so frames must be stepped
    // afterwards.
    static void Fall(factionType side) {
        for (zarnoth::AnimalBody* unit : Units(side)) unit->currentpartlife = 0;
    }
    // Without the result text in the scene this gives a marker, so a comparison fails readably
    // instead of crashing.
    static std::string ResultText() {
        auto* text = UiComponent<engine::Text>(kResultText);
        return text ? text->text() : "<missing>";
    }
    // Looks for the exact text among the messages held at this moment, so the answer can change as
    // the battle goes on.
    static bool Shown(const std::string& message) {
        for (const zarnoth::ColorMess& shown : zarnoth::CTools::state().ColorMessList)
            if (shown.mess == message) return true;
        return false;
    }
    // Steps frames of `dt` until `done` holds or `limit` game seconds have passed.
    template <class Done>
    bool RunUntil(Done done, float limit, double dt = 1.0 / 60.0) {
        // The limit counts game time, so a smaller dt means more steps and not a shorter wait. The
        // condition is tested before the first step, and one that already holds costs no frame. A
        // condition that is never true turns this into a plain wait of `limit` seconds.
        const float end = engine::Time::time() + limit;
        while (!done()) {
            if (engine::Time::time() > end) return false;
            Step(1, dt);
        }
        return true;
    }
};

// From the check that finds a wave beaten to the next wave standing: 1 s, the clearing
// (end of frame, 0.03 s per fallen unit, 1 s, 1 s), then 1.5 s.
TEST_F(CampaignModeTest, NextWaveArrivesAfterFourAndAHalfSecondsPlusThePerUnitClearing) {
    // Two sizes tell the fixed part from the part for each unit: 4.53 s for one crow and 4.74 s
    // for eight. The difference of 0.21 s is far above the tolerance.
    for (const int fallen : {1, 8}) {
        SCOPED_TRACE(fallen);
        // The framework has already called SetUp once, so each round first tears that down; its
        // own TearDown at the end matches the last SetUp here.
        TearDown();
        SetUp();
        WithoutAI();
        Mission(1, 3, fallen);
        GoTo("arena");
        // Times are read at the end of a frame, and a usual frame of 1/60 s would use up nearly
        // all of the 0.02 s tolerance. This one lasts 2 ms.
        constexpr double dt = 1.0 / 500.0;
        ASSERT_TRUE(RunUntil([] { return zarnoth::CTools::battle().fightStarted; }, 1, dt));
        Fall(factionType::enemy);
        // The measured time begins when the wave counter reaches 1, that is when the battle
        // notices the defeat, and not when the crows lose their life.
        ASSERT_TRUE(
            RunUntil([] { return zarnoth::GameModeManager::match().currentWave == 1; }, 1, dt));
        const float beaten = engine::Time::time();
        ASSERT_TRUE(RunUntil([] { return AnimalPlacer::CountLivingUnits(factionType::enemy) > 0; },
                             10, dt));
        EXPECT_NEAR(engine::Time::time() - beaten, 4.5f + 0.03f * static_cast<float>(fallen),
                    0.02f);
        EXPECT_EQ(Units(factionType::enemy).size(), static_cast<std::size_t>(fallen))
            << "the fallen wave has been cleared away before the next one";

        // The new wave stands hidden in its arrival effects for a second.
        for (zarnoth::AnimalBody* unit : Units(factionType::enemy))
            EXPECT_FALSE(unit->gameObject()->activeSelf());
        // Slightly longer than the second of arrival effects, after which the units must be
        // visible.
        Run(1.1f);
        for (zarnoth::AnimalBody* unit : Units(factionType::enemy))
            EXPECT_TRUE(unit->gameObject()->activeSelf());
        // The wave now standing is the second of three, so the match must still be running.
        EXPECT_FALSE(AnimalPlacer::run().gameEnded);
    }
}

TEST_F(CampaignModeTest, BothSidesFallingBetweenTwoCountsIsAVictoryWithWavesLeft) {
    WithoutAI();
    Mission(1, 3, 1);
    GameModeManager::match().winPrizeSP = 8;
    GoTo("arena");
    Run(0.3f);
    ASSERT_TRUE(zarnoth::CTools::battle().fightStarted);
    // No frame is stepped between the two calls, so the next count finds both sides without a
    // living unit.
    Fall(factionType::ally);
    Fall(factionType::enemy);
    // Shorter than the 4.5 s a next wave would need, so a match ended by now didn't wait for the
    // two waves left.
    Run(2.0f);
    EXPECT_TRUE(AnimalPlacer::run().gameEnded);
    EXPECT_EQ(ResultText(), zarnoth::Language::BattleVictory());
    EXPECT_EQ(PersistenData::records().gameData->offlGamesWon, 1);
}

// Nobody is hurt while nobody fights: after 45 s of it the sudden death begins, said on
// screen, and every animal withers until a side falls; the deer, with more life than the
// crow, outlasts it.
TEST_F(CampaignModeTest, AFightInWhichNobodyIsHurtEndsInSuddenDeath) {
    WithoutAI();
    Mission(1, 1, 1);
    GoTo("arena");
    constexpr double dt = 1.0 / 30.0;
    ASSERT_TRUE(RunUntil([] { return zarnoth::CTools::battle().fightStarted; }, 2, dt));
    // Lists the deer's life before the crow's, so two snapshots can be compared as a whole.
    const auto lives = [] {
        std::vector<int> out;
        for (const auto side : {factionType::ally, factionType::enemy})
            for (const zarnoth::AnimalBody* unit : Units(side))
                out.push_back(unit->currentpartlife);
        return out;
    };
    const std::vector<int> atStart = lives();
    // Waits 44 s from the start of the fight, one second short of the limit. The 2 s waited
    // further down lead to 46 s, just past it.
    RunUntil([] { return false; }, 44, dt);
    EXPECT_FALSE(Shown(zarnoth::Language::suddenDeath()));
    EXPECT_EQ(lives(), atStart) << "nobody withers before";
    RunUntil([] { return false; }, 2, dt);
    EXPECT_TRUE(Shown(zarnoth::Language::suddenDeath()));
    ASSERT_TRUE(RunUntil([] { return AnimalPlacer::run().gameEnded; }, 30, dt));
    EXPECT_EQ(ResultText(), zarnoth::Language::BattleVictory());
}

// The result of one battle fought to its end, with no units fighting: who falls, the
// mission, the prize and the mode decide the payment, the counters and the progress.
TEST_F(CampaignModeTest, ResultPaysAndCountsByModeAndMission) {
    // One row: the match as it is set up, then the payment, the counter and the progress expected
    // after it.
    struct Case {
        const char* name;
        GameModeType mode;
        bool won;
        int winPrizeSP;
        int levelIndex;
        int progress;
        int paid;
        int gamesWon;
        int progressAfter;
        // The random-mission entry played (kept in the offers until then), -1 for none.
        int randomMission = -1;
        // The story-only day after it (the epilogue) is due in the menu.
        bool storyDue = false;
    };
    // A win pays ten times the prize: 8 gives 80. A defeat pays ten times a whole seventh of it,
    // rounded down before multiplying: 15 gives 2 and so 20, 9 gives 10, and 6 gives nothing.
    // Progress rises by one only when the level won equals the progress so far, so level 2 at
    // progress 3 leaves it at 3. Sandbox rows leave money, counters and progress alone.
    const Case cases[] = {
        {"newest mission won", GameModeType::Campaign, true, 8, 3, 3, 80, 1, 4},
        {"older mission won", GameModeType::Campaign, true, 4, 2, 3, 40, 1, 3},
        {"lost pays a seventh", GameModeType::Campaign, false, 15, 3, 3, 20, 0, 3},
        {"lost below seven pays nothing", GameModeType::Campaign, false, 6, 3, 3, 0, 0, 3},
        {"sandbox won", GameModeType::Sandbox, true, 8, -1, 3, 0, 0, 3},
        {"sandbox lost", GameModeType::Sandbox, false, 8, -1, 3, 0, 0, 3},
        {"the last day won: the epilogue is due", GameModeType::Campaign, true, 12, 30, 30, 120, 1,
         31, -1, true},
        {"the last day won again: nothing new", GameModeType::Campaign, true, 6, 30, 31, 60, 1, 31},
        {"random mission won: drawn anew", GameModeType::Campaign, true, 9, 0, 5, 90, 1, 5, 1},
        {"random mission lost: drawn anew too", GameModeType::Campaign, false, 9, 0, 5, 10, 0, 5,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set before the battle, since the log is searched below for the sandbox notice.
        engine::Log::SetLevel(engine::LogLevel::Debug);
        WithoutAI();
        Mission(1, 1, 1, c.mode);
        GameModeManager::match().winPrizeSP = c.winPrizeSP;
        GameModeManager::match().levelIndex = c.levelIndex;
        GameModeManager::match().randomMission = c.randomMission;
        // Both offers exist in each case, even those without a random mission, so the check below
        // sees a wrong removal as well as a missing one.
        zarnoth::OfferedMission offered;
        offered.waves.resize(1);
        offered.waves[0].enemyAnimals = {{kCrow, kCrow}};
        zarnoth::PlayerOffers::current().randomMissions[1] = offered;
        zarnoth::PlayerOffers::current().randomMissions[2] = offered;
        PersistenData::records().gameData->CampaignProgresses(c.progress);
        // Taken before the battle, so the payment is measured as a difference.
        const int sp = PersistenData::records().gameData->SP;
        GoTo("arena");
        Run(0.3f);
        ASSERT_TRUE(zarnoth::CTools::battle().fightStarted);
        Fall(c.won ? factionType::enemy : factionType::ally);
        Run(2.0f);
        ASSERT_TRUE(AnimalPlacer::run().gameEnded);
        const zarnoth::GameData& record = *PersistenData::records().gameData;
        EXPECT_EQ(record.SP - sp, c.paid);
        EXPECT_EQ(record.offlGamesPlayed, c.mode == GameModeType::Sandbox ? 0 : 1);
        EXPECT_EQ(record.offlGamesWon, c.gamesWon);
        EXPECT_EQ(PersistenData::records().gameData->CampaignProgresses(), c.progressAfter);
        EXPECT_EQ(ResultText(),
                  c.won ? zarnoth::Language::BattleVictory() : zarnoth::Language::BattleFailed());
        // The text is built for a payment of 0 too, and then it must not be on screen.
        const std::string gained =
            zarnoth::Language::youGained() + " " + std::to_string(c.paid) + " SP";
        EXPECT_EQ(Shown(gained), c.paid > 0);
        EXPECT_EQ(engine::Log::Contains("A sandbox battle pays no prize"),
                  c.mode == GameModeType::Sandbox);
        EXPECT_EQ(zarnoth::LevelStarter::launch().storyDue, c.storyDue);
        for (int entry : {1, 2})
            EXPECT_EQ(zarnoth::PlayerOffers::current().randomMissions.count(entry),
                      entry == c.randomMission ? 0u : 1u)
                << "only the mission played leaves the offers; entry " << entry;
        std::ifstream file(zarnoth::PlayerOffers::File());
        // The parentheses around the first argument keep this from being read as the declaration
        // of a function.
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        // The offers above were put in memory only, so without a random mission the file holds
        // none, and a missing or empty file is read as "{}". After a random mission it must hold
        // the one of the two that is left.
        EXPECT_EQ(zarnoth::PlayerOffers::Parse(text.empty() ? "{}" : text).randomMissions.size(),
                  c.randomMission < 0 ? 0u : 1u)
            << "the offers' file follows";
    }
}

// A whole mission with the battle AI: five deer beat three waves of one crow each, and
// the progress and the money reach the save file.
TEST_F(CampaignModeTest, ThreeWaveMissionIsWonPaidAndSaved) {
    // WithoutAI isn't called here, so the deer really have to win. The limit of 180 game seconds
    // below ends a battle that never comes to a result.
    Mission(5, 3, 1);
    GameModeManager::match().winPrizeSP = 8;
    GameModeManager::match().levelIndex = 1;
    const int sp = PersistenData::records().gameData->SP;
    GoTo("arena");
    ASSERT_TRUE(RunUntil([] { return AnimalPlacer::run().gameEnded; }, 180))
        << "wave " << zarnoth::GameModeManager::match().currentWave;
    // The counter goes up as a wave is beaten, so after the third it stands at 3, one past the
    // last index.
    EXPECT_EQ(zarnoth::GameModeManager::match().currentWave, 3) << "every wave was fought";
    EXPECT_EQ(ResultText(), zarnoth::Language::BattleVictory());
    EXPECT_GT(AnimalPlacer::CountLivingUnits(factionType::ally), 0);

    // Read back through ReadGameData instead of from the records in memory, so a result that was
    // never saved fails. The prize of 8 pays 80.
    const zarnoth::GameData saved = PersistenData::ReadGameData();
    EXPECT_EQ(saved.SP, sp + 80);
    // CampaignProgresses() is called on a copy that isn't const, as `saved` is.
    zarnoth::GameData copy = saved;
    EXPECT_EQ(copy.CampaignProgresses(), 2);
    EXPECT_EQ(saved.offlGamesPlayed, 1);
    EXPECT_EQ(saved.offlGamesWon, 1);
}

TEST_F(CampaignModeTest, TheGamesOwnPlacersSetUpTheSandbox) {
    // Puts the game's own makers in place of those from SetUp, so the component found below comes
    // from the real registration.
    zarnoth::RegisterGameModePlacers();
    // emplace drops what the records held and builds them anew, so it comes before Mission.
    zarnoth::PersistenData::records().gameData.emplace();
    zarnoth::PersistenData::records().settings.emplace();
    WithoutAI();
    Mission(1, 1, 1, GameModeType::Sandbox);
    GoTo("arena");
    engine::GameObject* field = engine::GameObject::Find("Battlefield");
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->GetComponent<zarnoth::SandboxMode>(), nullptr);
}

}  // namespace
}  // namespace modes_test
