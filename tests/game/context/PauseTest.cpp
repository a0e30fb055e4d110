#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContextFixture.h"
#include "context/ContextAnswers.h"
#include "core/MenuSceneControls.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace {

using zarnoth::CTools;
using zarnoth::PersistenData;

class PauseTest : public context_test::ContextTest {
  protected:
    void SetUp() override {
        ContextTest::SetUp();
        // The base set-up has already built the menu scene through the usual host, so the count
        // covers what the test itself does.
        zarnoth::PersistenceHost::Provide(countingWrites);
    }

    // The context's answers, counting the settings files written.
    struct CountingWrites : zarnoth::ContextPersistence {
        int settingsWrites = 0;
        bool WriteFile(const std::filesystem::path& path, const std::string& bytes,
                       std::string* error) override {
            // Other files pass through uncounted, and settings files are still written for real,
            // so a test can read them back.
            if (path.filename() == PersistenData::settingFilename()) ++settingsWrites;
            return ContextPersistence::WriteFile(path, bytes, error);
        }
    } countingWrites;
    // A read-only view for the tests. It refers into countingWrites, so it must stay declared
    // after it.
    const int& settingsWrites = countingWrites.settingsWrites;
};

// The menu scene's controller, as the pause panel sees it.
struct FakeMenu : zarnoth::MenuSceneControls {
    bool uiEnabled = true;
    bool MenuCameraExists() const override { return true; }
    void SetMenuUiEnabled(bool enabled) override { uiEnabled = enabled; }
    void ShowMenuMultiplayer(bool) override {}
    bool MenuInMultiplayerPage() const override { return false; }
    void StartSlide(engine::RectTransform*, engine::Vector2, engine::Vector2, float) override {}
    bool MenuEditingArmy() const override { return false; }
};

TEST_F(PauseTest, OpeningStopsTimeFocusesResumeAndClosingRestartsIt) {
    // Without a settings record there would be nothing to show in the music slider or to save on
    // closing.
    PersistenData::records().settings = zarnoth::SavedSettings{};
    PersistenData::records().settings->musicVolume = 0.35f;
    engine::AudioListener::SetVolume(0.6f);
    FakeMenu menu;
    zarnoth::MenuSceneControls::Provide(&menu);

    CTools::setPauseLCLState(true);
    EXPECT_TRUE(CTools::state().isPaused);
    EXPECT_TRUE(zarnoth::GameModeManager::timeStopped());
    EXPECT_TRUE(Ui("PausePanel")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The two sliders are filled from different places: the music one from the settings record,
    // the global one from the listener's current volume.
    EXPECT_NEAR(UiComponent<engine::Slider>("PausePanel/SETTINGS/music_volume")->value(), 0.35f,
                1e-6f);
    EXPECT_NEAR(UiComponent<engine::Slider>("PausePanel/SETTINGS/global_volume")->value(), 0.6f,
                1e-6f);
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), Ui("PausePanel/resume"));
    // The menu scene has the menu camera: no way back to the menu from its pause panel.
    EXPECT_FALSE(Ui("PausePanel/goToMenu")->activeSelf());
    // The menu's own UI is switched off while the panel is open and on again once it closes.
    EXPECT_FALSE(menu.uiEnabled);

    // The sliders are heard as they move and kept as the player's choice (the music as its
    // share of its full volume).
    UiComponent<engine::Slider>("PausePanel/SETTINGS/music_volume")->SetValue(0.5f);
    UiComponent<engine::Slider>("PausePanel/SETTINGS/global_volume")->SetValue(0.9f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.9f);
    EXPECT_FLOAT_EQ(CTools::audioSource()->volume(), 0.5f * CTools::state().musicLimiter);
    CTools::setPauseLCLState(false);
    EXPECT_FALSE(CTools::state().isPaused);
    EXPECT_FALSE(Ui("PausePanel")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.9f);
    EXPECT_FLOAT_EQ(PersistenData::records().settings->musicVolume, 0.5f);
    // The record was created with its default global volume, so 0.9 can only have come from the
    // slider.
    EXPECT_FLOAT_EQ(PersistenData::records().settings->audioVolume, 0.9f);
    EXPECT_FLOAT_EQ(PersistenData::ReadSavedSettings().musicVolume, 0.5f) << "written at once";
    EXPECT_TRUE(menu.uiEnabled);
    // The menu is a local of this test, so the provided pointer is withdrawn before the object
    // goes away.
    zarnoth::MenuSceneControls::Provide(nullptr);
}

TEST_F(PauseTest, OutsideTheMenuThePanelOffersTheWayBack) {
    GoTo("arena");
    CTools::setPauseLCLState(true);
    EXPECT_TRUE(Ui("PausePanel/goToMenu")->activeSelf());
}

TEST_F(PauseTest, PausingWhileLoadingDoesNothing) {
    // The loading flag is set directly, without the loading panel, so the flag alone must be
    // enough to refuse the pause. The refusal has to come before the panel or the time scale is
    // touched.
    CTools::state().loadingState = true;
    CTools::setPauseLCLState(true);
    EXPECT_FALSE(CTools::state().isPaused);
    EXPECT_FALSE(Ui("PausePanel")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseTest, AMultiplayerMatchKeepsRunningBehindThePanel) {
    zarnoth::GameModeManager::match().gameMode = zarnoth::GameModeType::Multiplayer;
    CTools::setPauseLCLState(true);
    EXPECT_TRUE(CTools::state().isPaused);
    EXPECT_TRUE(Ui("PausePanel")->activeSelf());
    // Being paused and having time stopped are separate states: in multiplayer the first is true
    // while the second stays false.
    EXPECT_FALSE(zarnoth::GameModeManager::timeStopped());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseTest, ResumesWithinFiveSecondsSaveTheSettingsOnce) {
    PersistenData::records().settings = zarnoth::SavedSettings{};
    Run(5.5f);
    auto pauseAndResume = [] {
        CTools::setPauseLCLState(true);
        CTools::setPauseLCLState(false);
    };
    pauseAndResume();
    EXPECT_EQ(settingsWrites, 1);
    // The time of the save is kept in whole seconds with the fraction dropped: a save at about 5.5
    // is remembered as 5.
    EXPECT_EQ(CTools::state().currentTime, 5);
    // About 7.5 seconds on the clock is only some two seconds after the save, so this resume
    // writes nothing.
    Run(2);
    pauseAndResume();
    EXPECT_EQ(settingsWrites, 1);
    // At about 11.5 seconds more than five have passed since the remembered 5, so the next resume
    // writes again.
    Run(4);
    pauseAndResume();
    EXPECT_EQ(settingsWrites, 2);
}

TEST_F(PauseTest, WithoutSettingsRecordNothingIsSaved) {
    // Running for six seconds rules out the five-second interval as the reason why nothing is
    // written.
    Run(6);
    CTools::setPauseLCLState(true);
    CTools::setPauseLCLState(false);
    EXPECT_EQ(settingsWrites, 0);
}

TEST_F(PauseTest, TheResumeButtonClosesThePanel) {
    CTools::setPauseLCLState(true);
    Step();
    std::string why;
    // The click goes through the event system rather than calling the handler, so the button must
    // really be reachable. When it is not, the reason is printed with the failure.
    ASSERT_TRUE(engine::EventSystem::current()->ClickElement(*Ui("PausePanel/resume"), &why))
        << why;
    EXPECT_FALSE(CTools::state().isPaused);
    EXPECT_FALSE(Ui("PausePanel")->activeSelf());
}

// Each scene brings its own pause panel; its language list shows the language in use.
TEST_F(PauseTest, TheLanguageListShowsTheLanguageInUseAfterASceneChange) {
    Run(1);  // the first context has settled
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::english);
    GoTo("arena");
    // Looked up only after the scene change, because the element belongs to the new scene's panel.
    auto* list = UiComponent<engine::Dropdown>("PausePanel/SETTINGS/Language");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->value(), static_cast<int>(zarnoth::LanguageType::english));
}

}  // namespace
