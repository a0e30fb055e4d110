// The invincibility button of the battle panel, in a battle.

#include "../army/ArmyFixture.h"
#include "ScriptedHost.h"
#include "army/AnimalPlacer.h"
#include "battle/AnimalDeternalBuff.h"
#include "engine/gui/GUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "host/AndroidTool.h"
#include "input/Player.h"
#include "localisation/Language.h"

namespace host_test {
namespace {

using army_test::kCrow;
using army_test::kDeer;

// A running battle with the scripted host behind the bridge. Both armies are set before the arena
// loads, and the closing ASSERT keeps a test from running when the fight has not begun.
class BattleRewardTest : public army_test::ArmyTest {
  protected:
    void SetUp() override {
        ArmyTest::SetUp();
        zarnoth::AndroidTool::single().SetHost(&host);
        Own(kDeer, kDeer, 1);
        Save(kDeer, kDeer);
        Wave({{kCrow, kCrow}});
        GoTo("arena");
        Run(0.5f);
        ASSERT_TRUE(zarnoth::CTools::battle().fightStarted);
    }
    // Clicks through the event system and prints its reason when the click is refused. A missing
    // element fails too, with an empty reason, because the && never reaches ClickElement.
    static bool Click(const char* path) {
        std::string why;
        engine::GameObject* element = Ui(path);
        const bool clicked =
            element && engine::EventSystem::current()->ClickElement(*element, &why);
        EXPECT_TRUE(clicked) << path << ": " << why;
        return clicked;
    }
    // The placeholder keeps a missing label apart from an empty one in a failure message.
    static std::string Text(const char* button) {
        auto* text = UiComponent<engine::Text>(std::string(button) + "/Text");
        return text ? text->text() : "<missing>";
    }
    // A text the last GUI pass drew.
    static bool Drawn(const std::string& text) {
        // The whole text must match, so the button's "Invincible: 15 s" cannot pass for the unit's
        // "15".
        for (const engine::OverlayItem& item : engine::GUI::Drawn())
            if (item.kind == engine::OverlayItem::Kind::Text && item.text == text) return true;
        return false;
    }
    ScriptedHost host;
};

TEST_F(BattleRewardTest, TheButtonWorksForTheControlledUnitOnly) {
    constexpr const char* kButton = "battlePanel/ADAnimalDeternal";
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::english);
    ASSERT_TRUE(Ui(kButton));
    ASSERT_TRUE(Ui(kButton)->activeInHierarchy()) << "shown with the battle panel";
    auto* button = UiComponent<engine::Button>(kButton);
    // Reuses the scene's player where there is one, since the button follows the unit held by that
    // seat.
    if (!zarnoth::Player::seat().instance)
        engine::GameObject::Create("Player")->AddComponent<zarnoth::Player>();
    zarnoth::Player::seat().instance->UpdateSelectedAnimalBody(nullptr);
    Step();
    EXPECT_FALSE(button->interactable()) << "no unit under the player's control";

    zarnoth::AnimalBody* mine = Units(army_test::factionType::ally).at(0);
    zarnoth::Player::seat().instance->UpdateSelectedAnimalBody(mine);
    Step();
    ASSERT_TRUE(button->interactable());
    // The host answers at once by default, so the buff is already on the unit when the click
    // returns.
    ASSERT_TRUE(Click(kButton));
    EXPECT_EQ(host.calls.back(), (ScriptedHost::Request{"GameVideo1", "1"}));
    auto* buff = mine->GetComponent<zarnoth::AnimalDeternalBuff>();
    ASSERT_TRUE(buff);
    ASSERT_TRUE(buff->effect);
    EXPECT_EQ(buff->effect->transform()->parent(), mine->transform());
    EXPECT_NE(buff->effect->transform()->Find("Shell"), nullptr)
        << "not the game's own shimmer, with its blue shell that shows on sand";
    for (zarnoth::AnimalBody* enemy : Units(army_test::factionType::enemy))
        EXPECT_FALSE(enemy->GetComponent<zarnoth::AnimalDeternalBuff>());
    // The button counts the seconds down and gives no second reward meanwhile; over the
    // unit a golden bar runs down with them.
    Step();
    EXPECT_EQ(Text(kButton), "Invincible: 20 s");
    const size_t calls = host.calls.size();
    // The button still accepts the click during the count-down, but no request may reach the host.
    ASSERT_TRUE(Click(kButton));
    EXPECT_EQ(host.calls.size(), calls) << "a second reward on top of the running one";
    Run(5.2f);
    // About 14.8 of the 20 seconds are left after 5.2, shown as 15: the label rounds up.
    EXPECT_EQ(Text(kButton), "Invincible: 15 s");
    EXPECT_TRUE(Drawn("15")) << "no count-down over the unit";
    // The buff goes after 20 seconds of game time, and the button offers it again.
    engine::Ref<zarnoth::AnimalDeternalBuff> held(buff);
    Run(15.5f);
    EXPECT_FALSE(held);
    Step();
    EXPECT_EQ(Text(kButton), "Invincible 20 s");
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(Drawn("1"));

    // With the result on screen the button is gone from it.
    zarnoth::AnimalPlacer::run().gameEnded = true;
    Step();
    EXPECT_FALSE(button->interactable());
    // The button is hidden by its group's alpha, so its active state would not tell.
    EXPECT_EQ(UiComponent<engine::CanvasGroup>(kButton)->alpha, 0.0f);
}

}  // namespace
}  // namespace host_test
