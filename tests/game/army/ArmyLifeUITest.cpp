/*
 * Checks the two army life bars against the life of the units on the field. Each test starts a
 * battle, writes currentpartlife on a unit directly instead of letting it be hit, asks for a
 * recount and then reads the texts, the fills and the shared state behind ArmyLifeUI::life(). With
 * one unit to a side, a unit's life is also its army's total. The tests cover the first showing,
 * damage, elimination, a side that was never there and a second showing for a new wave.
 */
#include "ArmyFixture.h"
#include "army/ArmyLifeUI.h"
#include "battle/UnitServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "localisation/Language.h"

namespace army_test {
namespace {

using zarnoth::AnimalBody;
using zarnoth::ArmyLifeUI;

// A battle of one deer against one crow, with the bars shown once the fight has started.
class ArmyLifeUITest : public ArmyTest {
  protected:
    // The records are filled before the arena is entered, and 0.6 seconds are enough for the fight
    // to start and the bars to arrive. A failed ASSERT here leaves only this helper, not the test
    // that called it.
    void StartBattle() {
        Own(kDeer, kDeer, 1);
        Save(kDeer, kDeer);
        Wave({{kCrow, kCrow}});
        GoTo("arena");
        Run(0.6f);
        ASSERT_TRUE(zarnoth::CTools::battle().fightStarted);
        ASSERT_EQ(Units(factionType::ally).size(), 1u);
        ASSERT_EQ(Units(factionType::enemy).size(), 1u);
        ally = Units(factionType::ally)[0];
        enemy = Units(factionType::enemy)[0];
        allyLife = ally->currentpartlife;
        enemyLife = enemy->currentpartlife;
        // One test takes 3 points off the deer and needs it to stay alive.
        ASSERT_GT(allyLife, 3);
    }
    static std::string Text(std::string_view path) {
        auto* text = UiComponent<engine::Text>(path);
        // A marker of its own keeps a missing element apart from a label that is merely empty.
        return text ? text->text() : "<missing>";
    }
    static float Fill(std::string_view path) {
        auto* image = UiComponent<engine::Image>(path);
        // A fill lies between 0 and 1, so -1 can't be mistaken for an empty bar.
        return image ? image->fillAmount() : -1;
    }

    // Borrowed from the battle and null until StartBattle has run; the two numbers keep the
    // starting totals, since the tests change the units' own.
    AnimalBody* ally = nullptr;
    AnimalBody* enemy = nullptr;
    int allyLife = 0;
    int enemyLife = 0;
};

TEST_F(ArmyLifeUITest, BarsSlideInFullWithBothTotals) {
    StartBattle();
    EXPECT_TRUE(Ui("battlePanel")->activeInHierarchy());
    EXPECT_TRUE(Ui("battlePanel/lifes")->activeSelf());
    EXPECT_FALSE(Ui("battlePanel/endBattlePanel")->activeSelf());
    auto* lifes = UiComponent<engine::RectTransform>("battlePanel/lifes");
    // The slide is over by now, so this is the resting place.
    EXPECT_EQ(lifes->anchoredPosition(), engine::Vector2(0, -20));

    EXPECT_EQ(ArmyLifeUI::life().alliesMaxHP, allyLife);
    EXPECT_EQ(ArmyLifeUI::life().enemiesMaxHP, enemyLife);
    EXPECT_EQ(Text("battlePanel/lifes/allies/alliesLifeText"), std::to_string(allyLife));
    EXPECT_EQ(Text("battlePanel/lifes/enemies/enemiesLifeText"), std::to_string(enemyLife));
    EXPECT_FLOAT_EQ(Fill("battlePanel/lifes/allies/alliesLife"), 1);
    EXPECT_FALSE(Ui("battlePanel/lifes/allies/isMeCheater")->activeSelf());
    EXPECT_FALSE(Ui("battlePanel/lifes/enemies/isOpponentCheater")->activeSelf());
    EXPECT_TRUE(ArmyLifeUI::life().isGameNotEnd);
}

TEST_F(ArmyLifeUITest, HitRefreshesTheBarAndAFallenArmyShowsTheEliminatedText) {
    StartBattle();
    // The half is an integer division, and the expected fill uses the same rounded half: a life of
    // 81 would give the text 40 and a fill of 40/81.
    enemy->currentpartlife = enemyLife / 2;
    zarnoth::UnitServices::Get().RefreshArmyLife();
    EXPECT_EQ(Text("battlePanel/lifes/enemies/enemiesLifeText"), std::to_string(enemyLife / 2));
    EXPECT_FLOAT_EQ(Fill("battlePanel/lifes/enemies/enemiesLife"),
                    static_cast<float>(enemyLife / 2) / static_cast<float>(enemyLife));
    EXPECT_EQ(ArmyLifeUI::GetAlliesHurt(), 0);
    // The hurt is the army's full total less its current one, so it moves from 0 to 3 only once
    // DoInit has counted again.
    ally->currentpartlife = allyLife - 3;
    ArmyLifeUI::DoInit();
    EXPECT_EQ(ArmyLifeUI::GetAlliesHurt(), 3);
    EXPECT_FALSE(ArmyLifeUI::GetIsEnemiesFailed());

    // A life below zero must count as 0. Added as it stands, -20 would pull down the total of an
    // army that still had other units.
    enemy->currentpartlife = -20;
    ArmyLifeUI::DoInit();
    EXPECT_EQ(Text("battlePanel/lifes/enemies/enemiesLifeText"),
              zarnoth::Language::GetEliminatedLanguage());
    EXPECT_EQ(ArmyLifeUI::life().currentEnemiesHP, 0) << "the dead add nothing";
    EXPECT_TRUE(ArmyLifeUI::GetIsEnemiesFailed());
    EXPECT_FALSE(ArmyLifeUI::GetIsAlliesFailed());

    // The check uses up the failed flag: it was true just before and is false after, though the
    // crow is still dead. Code that needs the flag has to read it before this call.
    ArmyLifeUI::CheckGameIsEnd();
    EXPECT_FALSE(ArmyLifeUI::GetIsEnemiesFailed());
    EXPECT_FALSE(ArmyLifeUI::life().isGameNotEnd);
}

// Nothing is owned or deployed here, so the allied side is empty from the start. Its text already
// says eliminated, but no defeat may follow: isGameNotEnd, which is true in a battle with both
// sides present, stays false.
TEST_F(ArmyLifeUITest, ArmyEmptyBeforeBothWereSeenAliveIsNotFailed) {
    Wave({{kCrow, kCrow}});
    GoTo("arena");
    Run(0.6f);
    ASSERT_TRUE(Units(factionType::ally).empty());
    EXPECT_EQ(UiComponent<engine::Text>("battlePanel/lifes/allies/alliesLifeText")->text(),
              zarnoth::Language::GetEliminatedLanguage());
    EXPECT_FALSE(ArmyLifeUI::life().isGameNotEnd);
    EXPECT_FALSE(ArmyLifeUI::life().isAlliesFailed);
    EXPECT_FALSE(ArmyLifeUI::GetIsAlliesFailed());
}

TEST_F(ArmyLifeUITest, NewWaveFillsTheEnemyBarAgain) {
    StartBattle();
    enemy->currentpartlife = enemyLife / 2;
    ArmyLifeUI::DoInit();
    ASSERT_LT(Fill("battlePanel/lifes/enemies/enemiesLife"), 0.6f);
    // Showing the bars again takes the current totals as the new maxima. A crow of 80 brought down
    // to 40 gives a maximum of 40 and a fill of 40/40, which is 1.
    ArmyLifeUI::ShowArmyLifeUI();
    EXPECT_EQ(ArmyLifeUI::life().enemiesMaxHP, enemyLife / 2);
    EXPECT_FLOAT_EQ(Fill("battlePanel/lifes/enemies/enemiesLife"), 1);
}

}  // namespace
}  // namespace army_test
