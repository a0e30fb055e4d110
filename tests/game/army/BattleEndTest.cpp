/*
 * Checks how a battle ends: the result panel, the way back to the menu and the step from one wave
 * to the next. The tests enter in two ways. StartBattle runs a real fight, in which Fall kills a
 * side and the battle has to notice by itself as time passes. GoToQuietArena has no fight, and
 * OpenPanel starts the ending coroutine directly with a chosen result and prize. The durations
 * given to Run matter, because several checks sit between two stages of a timed sequence.
 */
#include "ArmyFixture.h"
#include "army/ArmyLifeUI.h"
#include "army/BattlePlacer.h"
#include "battle/CToolsBattle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"

namespace army_test {
namespace {

using zarnoth::CToolsBattle;
using Result = zarnoth::CToolsBattle::BattleResultType;

constexpr const char* kResultText = "battlePanel/endBattlePanel/resultBG/resultText";

class BattleEndTest : public ArmyTest {
  protected:
    // The arena with one deer against one crow per wave, once the fight has started.
    void StartBattle(int waves) {
        // A single deer serves for the whole battle, however many waves are asked for; only the
        // crows are repeated.
        Own(kDeer, kDeer, 1);
        Save(kDeer, kDeer);
        for (int i = 0; i < waves; ++i) Wave({{kCrow, kCrow}});
        GoTo("arena");
        Run(0.5f);
        ASSERT_TRUE(zarnoth::CTools::battle().fightStarted);
    }
    static void Fall(factionType side) {
        // Only the life is set to 0. The unit stays in the battle's list until the battle clears
        // it, so a test must let time run afterwards.
        for (zarnoth::AnimalBody* unit : Units(side)) unit->currentpartlife = 0;
    }
    // The arena without a battle placer, for the panel alone.
    void GoToQuietArena() {
        // The mode is set before the arena is entered, because it decides which placer the
        // battlefield gets, and Multiplayer has none.
        zarnoth::GameModeManager::match().gameMode = zarnoth::GameModeType::Multiplayer;
        GoTo("arena");
    }
    static std::string Text(std::string_view path) {
        auto* text = UiComponent<engine::Text>(path);
        return text ? text->text() : "<missing>";
    }
    void OpenPanel(Result result, int prize) {
        // The result panel lies inside battlePanel and can't show while its parent is inactive.
        // The 0.4 seconds let the opening finish.
        Ui("battlePanel")->SetActive(true);
        zarnoth::CTools::instance()->StartCoroutine(CToolsBattle::Endbattle(result, prize));
        Run(0.4f);
    }
};

TEST_F(BattleEndTest, LayoutHoldsEveryPartTheCodeLooksUp) {
    GoToQuietArena();
    for (const char* path :
         {zarnoth::battlePanelPaths::panel, zarnoth::battlePanelPaths::lifes,
          zarnoth::battlePanelPaths::endBattlePanel, zarnoth::battlePanelPaths::moneyWon,
          zarnoth::battlePanelPaths::resultBG, zarnoth::battlePanelPaths::leave,
          zarnoth::battlePanelPaths::pause})
        EXPECT_NE(Ui(path), nullptr) << path;
    EXPECT_NE(UiComponent<engine::Text>(zarnoth::battlePanelPaths::moneyWon), nullptr);
    engine::Transform* resultBG = Ui(zarnoth::battlePanelPaths::resultBG)->transform();
    ASSERT_GT(resultBG->childCount(), 0);
    EXPECT_NE(resultBG->GetChild(0)->gameObject()->GetComponent<engine::Text>(), nullptr);

    auto* display = UiComponent<zarnoth::ArmyLifeUI>(zarnoth::battlePanelPaths::lifes);
    ASSERT_NE(display, nullptr);
    // An element is active only if its parents are too, so both levels are switched on before the
    // display's parts are read.
    Ui("battlePanel")->SetActive(true);
    Ui("battlePanel/lifes")->SetActive(true);
    EXPECT_TRUE(display->alliesLife && display->alliesLifeText && display->isMeCheater &&
                display->enemiesLife && display->enemiesLifeText && display->isOpponentCheater);
    EXPECT_FALSE(engine::Log::Contains("Army life display: no part"));

    // Under the pause panel, so pausing covers the battle.
    EXPECT_LT(Ui("battlePanel")->transform()->GetSiblingIndex(),
              Ui("PausePanel")->transform()->GetSiblingIndex());
    // The press goes through the real button, so this also checks that the layout wired it to
    // pausing.
    UiComponent<engine::Button>(zarnoth::battlePanelPaths::pause)->Press();
    EXPECT_TRUE(zarnoth::CTools::state().isPaused);
}

TEST_F(BattleEndTest, ArmyLifeDisplayRefusesAMissingPart) {
    GoToQuietArena();
    // The component names alliesLife but not alliesLifeText. The loader must report failure and
    // name the absent path instead of building half a display.
    const engine::UiLayoutResult broken = engine::UiLayout::LoadString(
        R"({"format": 1, "root": {"name": "x", "components": [{"type": "ArmyLifeUI",
            "alliesLife": "a"}]}})",
        "broken.json", zarnoth::CTools::canvas()->transform());
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("ArmyLifeUI needs the path of alliesLifeText"), std::string::npos)
        << broken.error;
}

TEST_F(BattleEndTest, ParityShowsThePanelAndMoneyWithoutResult) {
    // Lowered before anything happens, so that the debug messages looked for at the end are
    // captured as well.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    GoToQuietArena();
    OpenPanel(Result::parity, 5);
    engine::GameObject* panel = Ui(zarnoth::battlePanelPaths::endBattlePanel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->localScale(), engine::Vector3(1, 1.3264f, 1));
    EXPECT_EQ(Text(zarnoth::battlePanelPaths::moneyWon), "+5");
    // A draw leaves the result text empty, while the prize is still shown.
    EXPECT_EQ(Text(kResultText), "");
    EXPECT_TRUE(engine::Log::Contains("Host: the battle is over, an ad"));
    EXPECT_TRUE(engine::Log::Contains("Host: interstitial ad"));
}

TEST_F(BattleEndTest, PanelOpensSidewaysWithTheResult) {
    GoToQuietArena();
    Ui("battlePanel")->SetActive(true);
    zarnoth::CTools::instance()->StartCoroutine(CToolsBattle::Endbattle(Result::lost, 10));
    // After one step the width is still below half; after 0.4 seconds more it must be exactly 1,
    // not merely close to it.
    Step();
    const float opening =
        Ui(zarnoth::battlePanelPaths::endBattlePanel)->transform()->localScale().x;
    EXPECT_LT(opening, 0.5f);
    Run(0.4f);
    EXPECT_EQ(Text(kResultText), zarnoth::Language::BattleFailed());
    EXPECT_EQ(Ui(zarnoth::battlePanelPaths::endBattlePanel)->transform()->localScale().x, 1);
}

// A victory and a defeat do not look alike: each has its banner colour, its text and its
// text's colour; a draw keeps the panel's own banner.
TEST_F(BattleEndTest, VictoryAndDefeatShowBannersOfTheirOwn) {
    // Holds copies. The three results are shown on the same panel, so each look must be saved
    // before the next one overwrites it.
    struct Shown {
        std::string text;
        engine::Color banner, textColor;
    };
    GoToQuietArena();
    auto show = [this](Result result) {
        OpenPanel(result, 10);
        Shown shown{Text(kResultText), {}, {}};
        if (auto* image = UiComponent<engine::Image>(zarnoth::battlePanelPaths::resultBG))
            shown.banner = image->color;
        if (auto* text = UiComponent<engine::Text>(kResultText)) shown.textColor = text->color;
        return shown;
    };
    const Shown victory = show(Result::won);
    const Shown defeat = show(Result::lost);
    // The draw comes last on purpose for the check below: after a green and a red banner the
    // layout's colour must be back, so nothing of an earlier result may linger.
    const Shown draw = show(Result::parity);
    EXPECT_EQ(victory.text, zarnoth::Language::BattleVictory());
    EXPECT_EQ(defeat.text, zarnoth::Language::BattleFailed());
    EXPECT_NE(victory.text, defeat.text);
    EXPECT_GT(victory.banner.g, victory.banner.r) << "a victory is green";
    // The factor of 2 keeps the layout's own banner from passing as red: its red is 224 and its
    // green 160, and 224 is not above 320.
    EXPECT_GT(defeat.banner.r, 2 * defeat.banner.g) << "a defeat is red";
    EXPECT_NE(victory.textColor, defeat.textColor);
    for (const Shown* shown : {&victory, &defeat, &draw})
        EXPECT_NE(shown->banner, shown->textColor) << "the text would not read on its banner";
    EXPECT_EQ(draw.banner, engine::Color::FromBytes(0xE0, 0xA0, 0x30)) << "the layout's banner";
}

TEST_F(BattleEndTest, LeaveButtonPressedTwiceClosesOnceAndGoesToTheMenu) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    GoToQuietArena();
    OpenPanel(Result::won, 80);
    EXPECT_FALSE(zarnoth::CTools::guiEnabled()) << "no unit labels over the result panel";
    auto* leave = UiComponent<engine::Button>(zarnoth::battlePanelPaths::leave);
    ASSERT_NE(leave, nullptr);
    leave->Press();
    Step();
    // The second press comes one step after the first, while the panel is still closing; each of
    // the two messages must still be logged only once.
    leave->Press();
    EXPECT_EQ(LogCount("The battle is over"), 1);
    EXPECT_EQ(LogCount("the battle's Menu button leads back to the menu"), 1);
    Run(0.4f);
    EXPECT_FALSE(Ui(zarnoth::battlePanelPaths::endBattlePanel)->activeSelf());
    // Closing the panel and changing the scene are separate stages: the panel is gone first, and
    // the menu has followed by the end of these 3 seconds. The labels, off since the panel opened,
    // are then on again.
    Run(3);
    EXPECT_EQ(engine->activeSceneName(), "menu");
    EXPECT_TRUE(zarnoth::CTools::guiEnabled());
}

TEST_F(BattleEndTest, BothSidesFallingBetweenTwoCountsIsAVictory) {
    // A second wave is still to come, yet with both armies down the battle ends as won and no wave
    // follows.
    StartBattle(2);
    Fall(factionType::ally);
    Fall(factionType::enemy);
    Run(2.5f);
    EXPECT_EQ(Text(kResultText), zarnoth::Language::BattleVictory());
    EXPECT_TRUE(zarnoth::AnimalPlacer::run().gameEnded);
    EXPECT_EQ(Text(zarnoth::battlePanelPaths::moneyWon), "+0");
}

TEST_F(BattleEndTest, FallenArmyIsADefeat) {
    StartBattle(1);
    Fall(factionType::ally);
    // Read in two places around the delay: nothing is decided after 1 second, and after 2.5
    // seconds the defeat is on the panel.
    Run(1.0f);
    EXPECT_FALSE(zarnoth::AnimalPlacer::run().gameEnded) << "the result waits a second";
    Run(1.5f);
    EXPECT_EQ(Text(kResultText), zarnoth::Language::BattleFailed());
    EXPECT_TRUE(zarnoth::AnimalPlacer::run().gameEnded);
}

TEST_F(BattleEndTest, BeatenWaveBringsInTheNextOne) {
    // Counts the units it is handed and gives them nothing.
    struct CountingAI : zarnoth::BattleAI {
        int givenAI = 0;
        void GiveBattleAI(zarnoth::AnimalBody&) override { ++givenAI; }
    } counting;
    // Set before StartBattle, or the handing out at the start of the fight would go uncounted.
    zarnoth::AnimalPlacer::run().battleAI = &counting;
    const int& givenAI = counting.givenAI;
    StartBattle(2);
    EXPECT_EQ(givenAI, 2) << "both armies get their AI when the fight starts";
    Fall(factionType::enemy);
    // The stages after the crow falls: by 4 seconds its body has been cleared, by 5 the next crow
    // stands, and by 6 both sides have been given their AI.
    Run(4.0f);
    EXPECT_TRUE(Units(factionType::enemy).empty()) << "the fallen wave has been cleared";
    Run(1.0f);
    ASSERT_EQ(Units(factionType::enemy).size(), 1u);
    EXPECT_TRUE(Units(factionType::enemy)[0]->isAlive());
    // currentWave counts from 0, so 1 is the second wave.
    EXPECT_EQ(zarnoth::GameModeManager::match().currentWave, 1);
    Run(1.0f);
    // The first 2 are the deer and the crow at the start; the other 2 are the new crow and the
    // same deer, which is handed over again.
    EXPECT_EQ(givenAI, 2 + 2) << "the new wave and the standing army get theirs";
    EXPECT_FALSE(zarnoth::AnimalPlacer::run().gameEnded);
}

}  // namespace
}  // namespace army_test
