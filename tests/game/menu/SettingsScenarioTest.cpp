// The settings from the main menu, through the keys, clicks and pointer a player gives: the
// language, the graphics quality and the volumes set there, and found again by the next start
// on the same data folder; the formation chosen in Edit Army shown when it opens again.

#include <string>

#include "MenuFixture.h"
#include "army/AnimalPlacer.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "localisation/Language.h"
#include "render/QualityManager.h"

namespace menu_test {
namespace {

using zarnoth::LanguageType;
using zarnoth::MenuGui;
using zarnoth::PersistenData;
using zarnoth::QualityManager;

constexpr const char* kSettings = "PausePanel/SETTINGS/";

class SettingsScenarioTest : public MenuTest {
  protected:
    static engine::Slider* SliderAt(const std::string& name) {
        engine::GameObject* element = Ui(kSettings + name);
        return element ? element->GetComponent<engine::Slider>() : nullptr;
    }
    // Presses and releases the pointer on a slider of the settings at `share` of its track.
    void ClickSlider(const std::string& name, float share) {
        engine::Slider* slider = SliderAt(name);
        ASSERT_TRUE(slider) << name;
        engine::RectTransform* track =
            slider->handleRect() ? slider->handleRect()->parentRect() : nullptr;
        if (!track) track = slider->GetComponent<engine::RectTransform>();
        const engine::Rect r = track->worldRect();
        runtime.scripted->MovePointerTo({r.x + r.width * share, r.y + r.height / 2});
        Step();
        runtime.scripted->PressMouseButton(0);
        Step();
        runtime.scripted->ReleaseMouseButton(0);
        Step();
    }
    static std::string TextOf(const std::string& path) {
        return Ui(path)->GetComponent<engine::Text>()->text();
    }
    bool SettingsOpen() {
        return RunUntil(
            [] {
                return Shown("PausePanel/SETTINGS") && Shown(std::string(kSettings) + "Language");
            },
            3);
    }
};

TEST_F(SettingsScenarioTest, LanguageQualityAndVolumesSetFromTheMainMenuHoldAfterARestart) {
    ASSERT_TRUE(MainMenuOpen());
    EXPECT_EQ(zarnoth::Language::currentlanguage(), LanguageType::english)
        << "a system language the game does not have starts in English";

    // Escape on the main menu opens the settings.
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(SettingsOpen()) << "Escape opened no settings";
    EXPECT_EQ(TextOf("PausePanel/title"), "Settings");
    EXPECT_FALSE(Shown("PausePanel/goToMenu"));
    EXPECT_EQ(SliderAt("graphic_quality")->value(), 2) << "the level in force is shown";

    // Japanese from the list, Low at the left end of the quality slider, the music at a
    // quarter and every sound at half.
    ASSERT_TRUE(Click(std::string(kSettings) + "Language"));
    Step(2);
    ASSERT_TRUE(Click("Dropdown List/Item 4"));
    Step(2);
    EXPECT_EQ(zarnoth::Language::currentlanguage(), LanguageType::japanese);
    EXPECT_EQ(TextOf("PausePanel/title"), "設定");
    ASSERT_NO_FATAL_FAILURE(ClickSlider("graphic_quality", 0.02f));
    EXPECT_EQ(SliderAt("graphic_quality")->value(), 0) << "shown";
    EXPECT_EQ(QualityManager::quality().QualituIndex, 0) << "applied";
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 0);
    EXPECT_EQ(engine::Preferences::GetInt(zarnoth::kQualityPreference, -1), 0) << "stored";
    ASSERT_NO_FATAL_FAILURE(ClickSlider("music_volume", 0.25f));
    ASSERT_NO_FATAL_FAILURE(ClickSlider("global_volume", 0.5f));
    const float music = SliderAt("music_volume")->value();
    const float sound = SliderAt("global_volume")->value();
    EXPECT_NEAR(music, 0.25f, 0.03f);
    EXPECT_NEAR(sound, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), sound) << "heard at once";

    // Escape again closes them; the volumes are written there and then.
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([] { return !Shown("PausePanel"); }, 3));
    EXPECT_FLOAT_EQ(PersistenData::ReadSavedSettings().musicVolume, music);
    EXPECT_FLOAT_EQ(PersistenData::ReadSavedSettings().audioVolume, sound);

    // The next start reads its preferences from the data folder.
    engine::AudioListener::SetVolume(1);
    engine::Preferences::Reload();
    Restart();
    EXPECT_EQ(zarnoth::Language::currentlanguage(), LanguageType::japanese);
    EXPECT_EQ(QualityManager::quality().QualituIndex, 0);
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), sound);

    // The menu's button and the gamepad's Start open and close the same panel, which shows
    // every setting as it is.
    // The click opens the panel, which takes the menu's controls out of play before the
    // button is let go: the click counts by what it opened.
    engine::EventSystem::current()->ClickElement(*Ui("MenuGui/MainMenu/settings"));
    ASSERT_TRUE(SettingsOpen());
    EXPECT_EQ(TextOf("PausePanel/title"), "設定");
    EXPECT_EQ(SliderAt("graphic_quality")->value(), 0);
    EXPECT_FLOAT_EQ(SliderAt("music_volume")->value(), music);
    EXPECT_FLOAT_EQ(SliderAt("global_volume")->value(), sound);
    EXPECT_EQ(Ui(std::string(kSettings) + "Language")->GetComponent<engine::Dropdown>()->value(),
              static_cast<int>(LanguageType::japanese));
    runtime.scripted->ConnectGamepad();
    Step();
    runtime.scripted->TapKey(engine::KeyCode::GamepadStart);
    ASSERT_TRUE(RunUntil([] { return !Shown("PausePanel"); }, 3));
    runtime.scripted->TapKey(engine::KeyCode::GamepadStart);
    ASSERT_TRUE(SettingsOpen()) << "Start opens them again";
}

TEST_F(SettingsScenarioTest, TheFormationChosenInEditArmyIsShownWhenItOpensAgain) {
    const auto formationShown = [] {
        return Ui("MenuGui/inventoryAnimals/formation")->GetComponent<engine::Dropdown>()->value();
    };
    ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/editArmy", MenuGui::menuGUIType::editArmyMenu));
    EXPECT_EQ(formationShown(), static_cast<int>(zarnoth::ArmyPlaceType::custom))
        << "the army stands where the player put it";
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/formation"));
    Step(2);
    ASSERT_TRUE(Click("Dropdown List/Item 4"));
    Step(2);
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/back"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));

    ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/editArmy", MenuGui::menuGUIType::editArmyMenu));
    EXPECT_EQ(formationShown(), static_cast<int>(zarnoth::ArmyPlaceType::row));
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/back"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    Restart();
    ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/editArmy", MenuGui::menuGUIType::editArmyMenu));
    EXPECT_EQ(formationShown(), static_cast<int>(zarnoth::ArmyPlaceType::row)) << "after a restart";
}

}  // namespace
}  // namespace menu_test
