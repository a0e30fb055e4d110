/*
 * Checks the UI that every context scene shares: that the elements exist under the paths used to
 * find them, that their labels can be translated and that the settings controls act on the game.
 * Elements are found by path from the canvas, so renaming or moving one in the layout breaks these
 * tests. Labels get their text from a Translator, which looks up its id in the current language. A
 * hidden label is not updated by a language change but catches up when it is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContextFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "localisation/Language.h"
#include "localisation/Translator.h"
#include "render/QualityManager.h"

namespace {

using zarnoth::CTools;
using zarnoth::Language;
using zarnoth::LanguageType;
using zarnoth::Translator;

class CommonLayoutTest : public context_test::ContextTest {};

TEST_F(CommonLayoutTest, EveryElementTheCodeLooksUpIsThere) {
    // The scene has been built by now, so an error logged while building it would show here.
    EXPECT_FALSE(engine::Log::Contains("Error"));
    EXPECT_NE(UiComponent<engine::Button>("PausePanel/resume"), nullptr);
    EXPECT_NE(UiComponent<engine::Button>("PausePanel/goToMenu"), nullptr);
    EXPECT_NE(UiComponent<engine::Toggle>("PausePanel/SETTINGS/enable_controller"), nullptr);
    EXPECT_NE(UiComponent<engine::Toggle>("PausePanel/SETTINGS/animations"), nullptr);
    EXPECT_NE(UiComponent<engine::Slider>("PausePanel/SETTINGS/music_volume"), nullptr);
    EXPECT_NE(UiComponent<engine::Slider>("PausePanel/SETTINGS/global_volume"), nullptr);
    EXPECT_NE(UiComponent<zarnoth::QualityManager>("PausePanel/SETTINGS/graphic_quality"), nullptr);
    auto* language = UiComponent<engine::Dropdown>("PausePanel/SETTINGS/Language");
    ASSERT_NE(language, nullptr);
    // The list needs one option for each language, in the order of the enum, since its index is
    // used as the language; option 3 is Chinese.
    EXPECT_EQ(language->options.size(), static_cast<size_t>(zarnoth::languageTypeCount));
    EXPECT_EQ(language->options[3].text, "中文");
    EXPECT_NE(Ui("LoadingPanel"), nullptr);
    EXPECT_NE(UiComponent<engine::Image>("fadeScreen"), nullptr);
    EXPECT_NE(UiComponent<engine::Image>("damage"), nullptr);
    ASSERT_NE(Ui("cutscene"), nullptr);
    // The count is exact: an extra child fails the test just as a missing one does.
    ASSERT_EQ(Ui("cutscene")->transform()->childCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(Ui("cutscene")
                      ->transform()
                      ->GetChild(i)
                      ->gameObject()
                      ->GetComponent<engine::RectTransform>(),
                  nullptr);
    // Hidden at start: nothing covers the scene or takes its clicks.
    EXPECT_FALSE(Ui("PausePanel")->activeSelf());
    EXPECT_FALSE(Ui("LoadingPanel")->activeSelf());
    EXPECT_FALSE(UiComponent<engine::Image>("fadeScreen")->raycastTarget);
    EXPECT_FALSE(UiComponent<engine::Image>("damage")->raycastTarget);
}

TEST_F(CommonLayoutTest, EveryTranslatedLabelHasAKnownText) {
    int translators = 0;
    // Passing true includes inactive objects, without which the labels of the hidden panels would
    // be skipped.
    for (Translator* t : CTools::canvas()->GetComponentsInChildren<Translator>(true)) {
        ++translators;
        EXPECT_NE(Language::GetText(t->translationID), nullptr) << t->translationID;
    }
    // Guards against a search that finds few or no labels, which would let the loop above pass
    // without checking much.
    EXPECT_GE(translators, 10);
}

TEST_F(CommonLayoutTest, LabelsFollowTheLanguageHiddenOnesWhenShownAgain) {
    auto* resume = UiComponent<engine::Button>("PausePanel/resume")
                       ->gameObject()
                       ->GetComponentInChildren<engine::Text>(true);
    auto* loading = Ui("LoadingPanel")->GetComponentInChildren<engine::Text>(true);
    // Opening the panel makes the resume label active, so it must follow each change at once,
    // while the loading label stays hidden.
    CTools::setPauseLCLState(true);
    for (LanguageType lang :
         {LanguageType::english, LanguageType::italian, LanguageType::russian}) {
        Language::currentlanguage(lang);
        EXPECT_EQ(resume->text(), *Language::GetText("resume"));
    }
    // The loading panel was hidden during the changes.
    EXPECT_NE(loading->text(), *Language::GetText("loading..."));
    // Showing the panel is what makes its label catch up, here with Russian, the last language
    // set.
    CTools::StartLoading();
    EXPECT_EQ(loading->text(), *Language::GetText("loading..."));
}

TEST_F(CommonLayoutTest, AnUnknownIdLeavesTheLabelAndTheControllerToggleRefreshesTexts) {
    // The label is created on its own, outside the canvas, so the refresh below has to reach
    // translators anywhere in the scene.
    auto* label = engine::GameObject::Create("label")->AddComponent<engine::Text>();
    label->SetText("as authored");
    auto* translator = label->gameObject()->AddComponent<Translator>();
    // This differs from the known id "loading..." only in its capital letter, so the lookup is
    // case-sensitive and an unknown id leaves the text alone.
    translator->translationID = "Loading...";
    translator->DoTranslate();
    EXPECT_EQ(label->text(), "as authored");

    translator->translationID = "resume";
    // Writing the field directly changes the language without going through currentlanguage(), so
    // the label can only turn Spanish through the toggle's refresh.
    Language::setting().languageType = LanguageType::spanish;
    auto* controller = UiComponent<engine::Toggle>("PausePanel/SETTINGS/enable_controller");
    controller->SetIsOn(true);
    EXPECT_EQ(label->text(), *Language::GetText("resume"));
}

TEST_F(CommonLayoutTest, TheSettingsControlsDriveTheGame) {
    // Index 1 is Italian. Setting the list's value must run its change handler, as a player's
    // choice would.
    UiComponent<engine::Dropdown>("PausePanel/SETTINGS/Language")->SetValue(1);
    EXPECT_EQ(Language::currentlanguage(), LanguageType::italian);
    UiComponent<engine::Toggle>("PausePanel/SETTINGS/animations")->SetIsOn(false);
    EXPECT_FALSE(CTools::state().animationsON);
    // Not a Nintendo Switch: the controller toggle starts off.
    EXPECT_FALSE(UiComponent<engine::Toggle>("PausePanel/SETTINGS/enable_controller")->isOn());
}

}  // namespace
