/*
 * Drives the booted menu through clicks, scripted keys and direct calls, then checks where it ends
 * up. Game time moves on only when a test steps frames, so each check depends on the Run, Step or
 * RunUntil before it. Results are read from the menu's shared state, the elements' positions, the
 * focused object and the captured log. The starting-language test is the exception: it boots no
 * game and calls the choosing function directly.
 */
#include <functional>
#include <string>
#include <vector>

#include <optional>
#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "localisation/Language.h"
#include "render/QualityManager.h"

namespace menu_test {
namespace {

using zarnoth::MenuGui;
using Type = MenuGui::menuGUIType;

// Returns error messages in the order they were captured. The capture also holds what booting
// logged, so tests clear it just before the action they examine.
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const auto& entry : engine::Log::Captured())
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
    return errors;
}

// Gives null both for a missing path and for an element without a RectTransform.
engine::RectTransform* Rect(const std::string& path) {
    engine::GameObject* element = MenuTest::Ui(path);
    return element ? element->GetComponent<engine::RectTransform>() : nullptr;
}

TEST_F(MenuTest, TheGameOpensOnTheMainMenuWithEveryElementInPlace) {
    EXPECT_EQ(engine->activeSceneName(), "menu");
    engine::Transform* main = Ui("MenuGui/MainMenu")->transform();
    for (int i = 0; i < main->childCount(); ++i) {
        engine::GameObject* child = main->GetChild(i)->gameObject();
        // Every child of the main menu needs an entry in the position table, so adding an element
        // without one fails here. The entry's second position is where the element must rest,
        // compared exactly.
        auto pos = MenuGui::GetUIPosByMenuName(child->name());
        ASSERT_TRUE(pos) << child->name();
        Run(0.3f);
        EXPECT_EQ(child->GetComponent<engine::RectTransform>()->anchoredPosition(), (*pos)[1])
            << child->name();
    }
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(),
              Ui("MenuGui/MainMenu/b_sp"))
        << "the single-player button has the keyboard and gamepad focus";
    EXPECT_FALSE(Shown("battlePanel"));
}

TEST_F(MenuTest, SlidesAreLinearEndExactlyAndStopWithTheirElement) {
    engine::RectTransform* title = Rect("MenuGui/MainMenu/title");
    const float start = engine::Time::time();
    Menu().StartSlide(title, {0, 0}, {100, 0}, 0.25f);
    Run(0.1f);
    Menu().StartSlide(Rect("MenuGui/MainMenu/user"), {0, 0}, {10, 0}, 0.25f);
    // 0.1 s of a 0.25 s slide is 40% of the way, so x is near 40. The tolerance of 7 units equals
    // 0.0175 s of travel and absorbs the frame step.
    EXPECT_NEAR(title->anchoredPosition().x, 40, 7) << "linear in time";
    RunUntil([] { return !MenuGui::somethingIsMoving(); }, 1);
    // The second slide starts at 0.1 s and lasts 0.25 s, so movement ends at 0.35 s, although the
    // title has already arrived at 0.25 s.
    EXPECT_NEAR(engine::Time::time() - start, 0.35f, 0.02f) << "moving until the later slide ends";
    EXPECT_EQ(title->anchoredPosition(), engine::Vector2(100, 0));

    // This overload takes just the target and the duration; with duration 0 a single frame must be
    // enough to arrive.
    Menu().StartSlide(title, {5, 5}, 0);
    Step();
    EXPECT_EQ(title->anchoredPosition(), engine::Vector2(5, 5)) << "a slide of length 0";

    Menu().StartSlide(title, {0, 0}, {100, 0}, 1);
    // The element goes while its one-second slide has most of its time left, so the 0.2 s run
    // below falls inside the slide. The capture is cleared first so that just the errors of that
    // stretch count.
    engine::Destroy(title->gameObject());
    engine::Log::ClearCapture();
    Run(0.2f);
    EXPECT_TRUE(Errors().empty()) << "stops quietly";
}

TEST_F(MenuTest, SandboxButtonPositionsFollowTheMultiplayerButton) {
    ASSERT_TRUE(Ui("MenuGui/MainMenu/b_mp")->activeSelf());
    EXPECT_EQ((*MenuGui::GetUIPosByMenuName("b_sb"))[1], engine::Vector2(160, 286));
    // The lookup depends on whether the multiplayer button is active at the moment of the call, so
    // the same name now gives other positions.
    Ui("MenuGui/MainMenu/b_mp")->SetActive(false);
    EXPECT_EQ((*MenuGui::GetUIPosByMenuName("b_sb"))[0], engine::Vector2(-160, 340));
    EXPECT_EQ((*MenuGui::GetUIPosByMenuName("b_sb"))[1], (*MenuGui::GetUIPosByMenuName("b_mp"))[1])
        << "the sandbox takes the multiplayer button's place";

    engine::Log::ClearCapture();
    // An unknown name gives an empty result and exactly one logged error; the comparison with a
    // whole list would also catch a second one.
    EXPECT_FALSE(MenuGui::GetUIPosByMenuName("shop"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Child called 'shop' missing!"});
}

TEST_F(MenuTest, ButtonsDoNothingWhileAMenuChangeRuns) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_sp"));
    EXPECT_TRUE(MenuGui::state().menuBusy);
    // Both calls arrive while the change started by the click is running and must be dropped. Had
    // the first been obeyed or queued, the checks below would not find the single-player menu
    // settled.
    Menu().OpenMainMenu();
    Menu().OpenSPMenu();
    ASSERT_TRUE(RunUntil([] { return !MenuGui::state().menuBusy; }, 3));
    EXPECT_EQ(MenuGui::state()._menuGUIType, Type::singleplayerMenu);
    EXPECT_TRUE(Shown("MenuGui/Singleplayer"));
    EXPECT_FALSE(Shown("MenuGui/MainMenu"));
    EXPECT_EQ(Rect("MenuGui/Singleplayer/back")->anchoredPosition().x, 70);

    // Back (Escape or the gamepad's B) returns to the main menu; pressing the single-player
    // button while it slides back in does nothing.
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(MenuGui::state().menuBusy);
    const float closed = engine::Time::time();
    // Type::none is the stage between two menus: the old one is closed and the next has not taken
    // over. A call made in that gap must be ignored too, or the wait for the main menu would run
    // out.
    ASSERT_TRUE(RunUntil([] { return MenuGui::state()._menuGUIType == Type::none; }, 2));
    Menu().OpenSPMenu();
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 3));
    const int children = Ui("MenuGui/MainMenu")->transform()->childCount();
    // The expected time is 0.45 s plus 0.1 s for each child after the first, as the elements come
    // in one after another. With 8 children that makes 0.25 + 0.7 + 0.2 = 1.15 s, give or take
    // 0.25 s.
    EXPECT_NEAR(engine::Time::time() - closed, 0.25f + 0.1f * (children - 1) + 0.2f, 0.25f);
    EXPECT_FALSE(Shown("MenuGui/Singleplayer"));
}

TEST_F(MenuTest, QuitStartsOnceAndEachPressExtendsTheBlock) {
    Run(5);
    Menu().Quit();
    const int blocked = Menu().quitBlockedUntil;
    // The block is held in whole seconds: a press at 6.4 s blocks until 6 + 3 = 9. A second press
    // 0.3 s later, at 6.7 s, gives 9 again; the number grows only when a whole second has been
    // crossed.
    EXPECT_EQ(blocked, static_cast<int>(engine::Time::time()) + 3);
    Run(0.3f);
    Menu().Quit();
    EXPECT_EQ(Menu().quitBlockedUntil, static_cast<int>(engine::Time::time()) + 3);
    // The condition never holds, so RunUntil returns false both when the game quits and when 3 s
    // pass. The quitRequested check after it tells the two apart.
    EXPECT_FALSE(RunUntil([] { return false; }, 3)) << "the run ended";
    EXPECT_TRUE(engine->quitRequested());
    // The routine logs this line when it runs, so counting it shows that two calls to Quit started
    // just one.
    int routines = 0;
    for (const auto& entry : engine::Log::Captured())
        routines += entry.message == "Quit from the main menu" ? 1 : 0;
    EXPECT_EQ(routines, 1);
    EXPECT_EQ(MenuGui::state()._menuGUIType, Type::none) << "the menu closed before the fade";
}

// Quit asks once; No (its button, or Escape) keeps the game and gives the focus back to
// Quit; Yes ends the game, asking nothing more.
TEST_F(MenuTest, QuitAsksOnceAndYesEndsTheGame) {
    Run(1);
    // Runs one round of asking and refusing, with the way of saying No passed in. A failed ASSERT
    // inside leaves this lambda but not the test.
    auto askAndAnswer = [this](const std::function<void()>& answerNo) {
        ASSERT_TRUE(Click("MenuGui/MainMenu/quit"));
        Step();
        EXPECT_TRUE(Shown("MenuGui/quitConfirm")) << "asked";
        EXPECT_EQ(Ui("MenuGui/quitConfirm/box/text")->GetComponent<engine::Text>()->text(),
                  *zarnoth::Language::GetText("quit_question"));
        EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(),
                  Ui("MenuGui/quitConfirm/box/no"));
        std::string why;
        // Calls the event system directly because the fixture's Click records a test failure when
        // a click is refused, and here refusal is the expected result.
        EXPECT_FALSE(
            engine::EventSystem::current()->ClickElement(*Ui("MenuGui/MainMenu/b_sp"), &why));
        EXPECT_EQ(why, "is covered by 'quitConfirm'");
        answerNo();
        Step(2);
        EXPECT_FALSE(Shown("MenuGui/quitConfirm"));
        EXPECT_FALSE(engine->quitRequested());
        EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(),
                  Ui("MenuGui/MainMenu/quit"));
    };
    askAndAnswer([] { ASSERT_TRUE(Click("MenuGui/quitConfirm/box/no")); });
    askAndAnswer([this] { runtime.scripted->TapKey(engine::KeyCode::Escape); });
    EXPECT_TRUE(MainMenuOpen()) << "Escape closed the question only";

    ASSERT_TRUE(Click("MenuGui/MainMenu/quit"));
    Step();
    // Drops what the two refused rounds logged, so the count below covers the Yes answer alone.
    engine::Log::ClearCapture();
    ASSERT_TRUE(Click("MenuGui/quitConfirm/box/yes"));
    EXPECT_FALSE(RunUntil([] { return false; }, 3)) << "the run ended";
    EXPECT_TRUE(engine->quitRequested());
    int routines = 0;
    for (const auto& entry : engine::Log::Captured())
        routines += entry.message == "Quit from the main menu" ? 1 : 0;
    EXPECT_EQ(routines, 1);
}

// Every question of the menus puts Yes on the left and No on the right, at the same height.
TEST_F(MenuTest, EveryDialogHasYesLeftOfNo) {
    const char* dialogs[] = {"MenuGui/boxConfirm", "MenuGui/quitConfirm/box",
                             "MenuGui/inventoryAnimals/undeploy", "MenuGui/Sandbox/confirmDelete"};
    for (const char* dialog : dialogs) {
        SCOPED_TRACE(dialog);
        engine::GameObject* panel = Ui(dialog);
        ASSERT_TRUE(panel);
        // A dialog may sit under closed menus, so the whole chain up to the root is activated. The
        // layout is then updated before the world rectangles are read, as they would otherwise not
        // reflect the newly shown elements.
        for (engine::Transform* up = panel->transform(); up; up = up->parent())
            up->gameObject()->SetActive(true);
        runtime.ui->UpdateLayout();
        engine::RectTransform* yes = Rect(std::string(dialog) + "/yes");
        engine::RectTransform* no = Rect(std::string(dialog) + "/no");
        ASSERT_TRUE(yes && no);
        // Strictly less: buttons whose edges touch fail as well.
        EXPECT_LT(yes->worldRect().xMax(), no->worldRect().xMin());
        EXPECT_EQ(yes->worldRect().y, no->worldRect().y);
    }
}

TEST_F(MenuTest, ProgressSheetOpensOverTheMenuAndClosesToItsRest) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/user"));
    Run(0.3f);
    EXPECT_TRUE(Shown("Progresses"));
    EXPECT_EQ(Rect("Progresses")->anchoredPosition(), engine::Vector2(0, 50));
    EXPECT_EQ(MenuGui::state()._menuGUIType, Type::mainMenu) << "an overlay, not a menu";
    ASSERT_TRUE(Click("Progresses/close"));
    // The sheet is hidden at once by the click, with no frame stepped in between, while its return
    // to the rest position is checked after another 0.3 s.
    EXPECT_FALSE(Shown("Progresses"));
    Run(0.3f);
    EXPECT_EQ(Rect("Progresses")->anchoredPosition(), engine::Vector2(600, 0));
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(MenuTest, ReturnPressesTheFocusedButton) {
    // No element is named here: the key works through the focus, which the main menu gives to the
    // single-player button when it opens.
    runtime.scripted->TapKey(engine::KeyCode::Return);
    ASSERT_TRUE(RunUntil(
        [] {
            return zarnoth::MenuGui::state()._menuGUIType ==
                       zarnoth::MenuGui::menuGUIType::singleplayerMenu &&
                   !zarnoth::MenuGui::state().menuBusy;
        },
        3));
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(),
              Ui("MenuGui/Singleplayer/back"));
}

TEST(StartingLanguage, CommandLineThenTheChosenOneThenTheLocaleThenEnglish) {
    using zarnoth::LanguageType;
    struct Case {
        std::optional<LanguageType> commandLine;
        const char* remembered;
        const char* locale;
        LanguageType expected;
    };
    // Each row leaves out or spoils the stronger sources to reach the next one. "klingon" is no
    // known language, so the locale decides, and "ja_JP@euro" gives Japanese by its language part.
    // German is not offered, so "de_DE.UTF-8" ends at English.
    const Case cases[] = {
        {LanguageType::russian, "japanese", "it_IT.UTF-8", LanguageType::russian},
        {std::nullopt, "japanese", "it_IT.UTF-8", LanguageType::japanese},
        {std::nullopt, "", "it_IT.UTF-8", LanguageType::italian},
        {std::nullopt, "", "es", LanguageType::spanish},
        {std::nullopt, "klingon", "ja_JP@euro", LanguageType::japanese},
        {std::nullopt, "", "de_DE.UTF-8", LanguageType::english},
        {std::nullopt, "", "C.UTF-8", LanguageType::english},
        {std::nullopt, "", "", LanguageType::english},
        {std::nullopt, "", "zh_CN.UTF-8", LanguageType::chinese},
    };
    for (const Case& c : cases) {
        engine::Preferences::SetString(zarnoth::kLanguagePreference, c.remembered);
        engine::SystemInfo::SetLocale(c.locale);
        EXPECT_EQ(zarnoth::StartingLanguage(c.commandLine), c.expected)
            << c.remembered << " " << c.locale;
    }
    // Removes the preference and the locale left by the last row, so that they do not decide the
    // language of a later start.
    engine::Preferences::DeleteAll();
    engine::SystemInfo::Reset();
}

TEST_F(MenuTest, TheQualityChosenOnTheSliderIsTheNextStartsAndABadOneIsLeftToTheDevice) {
    using zarnoth::QualityManager;
    ASSERT_EQ(QualityManager::quality().QualituIndex, 2) << "this device starts high";
    auto* slider = Ui("PausePanel/SETTINGS/graphic_quality")->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    // Setting the slider must both apply the level now and leave it remembered, as the restart
    // below reads it back from the same data folder.
    slider->SetValue(1);
    EXPECT_EQ(QualityManager::quality().QualituIndex, 1);

    Restart();
    EXPECT_EQ(QualityManager::quality().QualituIndex, 1);

    // Writes a value outside the known levels past the slider. The next start must report it in
    // the log and fall back to 2, the level this device got at first, not to the earlier choice of
    // 1.
    engine::Preferences::SetInt(zarnoth::kQualityPreference, 7);
    ASSERT_TRUE(engine::Preferences::Save());
    Restart();
    EXPECT_EQ(QualityManager::quality().QualituIndex, 2);
    EXPECT_TRUE(engine::Log::Contains("The remembered graphics quality 7 is not a level"));
}

}  // namespace
}  // namespace menu_test
