/*
 * Checks the prompt that asks a winning player to rate the game, from the rules that decide
 * whether it appears to the slide that takes it away. The fixture prepares a state in which the
 * prompt is due, so a test calls RateGame::ShowIfDue and then lets time pass with Run. Buttons are
 * pressed through Button::Press, without a pointer. Results are read from the prompt's objects in
 * the UI tree, from the records in memory and the saved settings, and from the calls the scripted
 * host has noted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../context/ContextFixture.h"
#include "../host/ScriptedHost.h"
#include "TextFit.h"
#include "context/CTools.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "host/AndroidTool.h"
#include "localisation/Language.h"
#include "menu/RateGame.h"
#include "persistence/PersistenData.h"

namespace {

using zarnoth::CTools;
using zarnoth::Language;
using zarnoth::LanguageType;
using zarnoth::PersistenData;
using zarnoth::RateGame;

class RateGameTest : public context_test::ContextTest {
  protected:
    // Leaves everything in place for a prompt: fresh settings, exactly as many wins as the
    // threshold and a host with a store page. A test that wants no prompt has to change one of
    // these.
    void SetUp() override {
        ContextTest::SetUp();
        PersistenData::records().settings.emplace();
        PersistenData::records().gameData.emplace();
        PersistenData::records().gameData->offlGamesWon = RateGame::kWinsBeforeAsking;
        store_.storePage = true;
        zarnoth::AndroidTool::single().SetHost(&store_);
    }

    // A host with a store page, as a phone's.
    host_test::ScriptedHost store_;

    // Looked up anew on every call, so it turns null once the prompt is destroyed. Box and Press
    // dereference what they find and need the prompt to exist.
    static engine::GameObject* Prompt() { return Ui("RatePrompt"); }
    static engine::RectTransform* Box() {
        return Ui("RatePrompt/box")->GetComponent<engine::RectTransform>();
    }
    static void Press(const char* button) {
        Ui(std::string("RatePrompt/box/plate/") + button)->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(RateGameTest, ShownOncePerRunToAWinnerWhoHasNotAnswered) {
    struct Case {
        const char* what;
        bool rated;
        int wins;
        bool store;
        bool shown;
    };
    // The cases vary the three conditions: enough wins (three, not two), no earlier answer, and a
    // store page to lead to.
    for (const Case& c : std::vector<Case>{{"three wins", false, 3, true, true},
                                           {"two wins", false, 2, true, false},
                                           {"already rated", true, 9, true, false},
                                           {"a computer: no store page", false, 9, false, false}}) {
        // Forgets that the prompt was shown in this run. Without this the first case would block
        // the later ones, and their expected "not shown" would say nothing about wins, rating or
        // store.
        RateGame::prompt() = {};
        store_.storePage = c.store;
        PersistenData::records().settings->ratedOnSteam = c.rated;
        PersistenData::records().gameData->offlGamesWon = c.wins;
        EXPECT_EQ(RateGame::ShowIfDue(CTools::canvas()), c.shown) << c.what;
        if (engine::GameObject* prompt = Prompt()) engine::DestroyImmediate(prompt);
    }
    store_.storePage = true;
    PersistenData::records().settings->ratedOnSteam = false;
    PersistenData::records().gameData->offlGamesWon = 5;
    EXPECT_TRUE(RateGame::ShowIfDue(CTools::canvas()));
    EXPECT_FALSE(RateGame::ShowIfDue(CTools::canvas())) << "once in a run";

    RateGame::prompt() = {};
    // Empties the optional record, as before any progress exists; ShowIfDue has to cope with that
    // instead of reading the wins.
    PersistenData::records().gameData.reset();
    EXPECT_FALSE(RateGame::ShowIfDue(CTools::canvas())) << "no progress record yet";
    EXPECT_FALSE(RateGame::ShowIfDue(nullptr));
}

TEST_F(RateGameTest, SlidesUpInAFewFramesAndStopsExactlyInPlace) {
    ASSERT_TRUE(RateGame::ShowIfDue(CTools::canvas()));
    EXPECT_EQ(Box()->anchoredPosition(), RateGame::kHiddenPosition);
    // Over the menus but under the pause panel.
    EXPECT_EQ(Prompt()->transform()->GetSiblingIndex() + 1,
              Ui("PausePanel")->transform()->GetSiblingIndex());
    Run(0.15f);
    const float midway = Box()->anchoredPosition().y;
    EXPECT_GT(midway, -200);
    EXPECT_LT(midway, -70);
    // With the 0.15 s above this makes 0.4 s, enough for the whole slide. The comparison after it
    // is exact, so the slide must end on the target itself and not a fraction beside it.
    Run(0.25f);
    EXPECT_EQ(Box()->anchoredPosition(), RateGame::kShownPosition);
}

TEST_F(RateGameTest, RateRemembersTheAnswerAndTakesThePromptAway) {
    ASSERT_TRUE(RateGame::ShowIfDue(CTools::canvas()));
    Run(0.4f);
    Press("rate");
    EXPECT_TRUE(PersistenData::records().settings->ratedOnSteam);
    // Stops the test here if the host got no call, since back() on an empty vector is undefined.
    ASSERT_FALSE(store_.calls.empty());
    EXPECT_EQ(store_.calls.back().method, "OpenStorePage") << "the answer leads to the store";
    EXPECT_TRUE(PersistenData::ReadSavedSettings().ratedOnSteam) << "saved at once";
    Run(0.15f);
    // The prompt has to outlive the press while it slides out; the check also protects Box() on
    // the next line.
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_LT(Box()->anchoredPosition().y, -70);
    Run(0.25f);
    EXPECT_EQ(Prompt(), nullptr) << "the slide-out ends by destroying the prompt";
}

// The first answer counts. No frame runs between the two presses, so the rate button still exists
// and its handler has to ignore the second answer itself.
TEST_F(RateGameTest, LaterThenRateLeavesTheSettingsAlone) {
    ASSERT_TRUE(RateGame::ShowIfDue(CTools::canvas()));
    Run(0.4f);
    Press("maybe_later");
    Press("rate");
    EXPECT_FALSE(PersistenData::records().settings->ratedOnSteam);
    EXPECT_FALSE(PersistenData::ReadSavedSettings().ratedOnSteam);
    Run(0.4f);
    EXPECT_EQ(Prompt(), nullptr);
}

TEST_F(RateGameTest, AnAnswerDuringTheSlideInTurnsThePromptBack) {
    ASSERT_TRUE(RateGame::ShowIfDue(CTools::canvas()));
    // A quarter of the 0.4 s the other tests allow for the slide, so the answer comes while the
    // box is still rising.
    Run(0.1f);
    Press("maybe_later");
    float last = Box()->anchoredPosition().y;
    for (int i = 0; i < 12 && Prompt(); ++i) {
        Step();
        // The step may have destroyed the prompt, and Box() would then dereference null.
        if (!Prompt()) break;
        EXPECT_LE(Box()->anchoredPosition().y, last) << "frame " << i;
        last = Box()->anchoredPosition().y;
    }
    Run(0.3f);
    EXPECT_EQ(Prompt(), nullptr);
}

TEST_F(RateGameTest, ReadableAndFittingInEveryLanguageAtBothScreenSizes) {
    ASSERT_TRUE(RateGame::ShowIfDue(CTools::canvas()));
    Run(0.4f);
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1280, 720}, {1920, 1080}}) {
        engine::Canvas::SetScreenSize(width, height);
        for (int lang = 0; lang < zarnoth::languageTypeCount; ++lang) {
            Language::currentlanguage(static_cast<LanguageType>(lang));
            // New texts and a new screen size change the layout, so it is computed again before
            // anything is measured.
            runtime.ui->UpdateLayout();
            for (const std::string& fault : menu_test::TextOverflows(*Prompt()))
                ADD_FAILURE() << width << "x" << height << ", language " << lang << ": " << fault;
            // The size on screen is the font size times the label's overall scale. The minimum
            // grows with the screen height: 22 at 720 lines, 22 * 1080 / 720 = 33 at 1080, less
            // 0.01 for rounding.
            for (engine::Text* label : Prompt()->GetComponentsInChildren<engine::Text>())
                EXPECT_GE(label->fontSize * label->transform()->lossyScale().y,
                          22.0f * static_cast<float>(height) / 720 - 0.01f)
                    << label->gameObject()->name();
        }
    }
    // The prompt was built before the loop switched languages, so a match with the text of the
    // last language shows that an open prompt follows the switch.
    EXPECT_EQ(Ui("RatePrompt/box/plate/message")->GetComponent<engine::Text>()->text(),
              *Language::GetText("rate_game_suggestion"));
}

}  // namespace
