/*
 * Checks which back button answers the back action as buttons are enabled and disabled, and that
 * the Escape key reaches it. The fixture builds buttons whose click listeners add to counters
 * owned by each test, so the counts show which button was pressed and how often. One test calls
 * the static click directly, while the other sends a scripted key through an installed runtime.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/CTools.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "input/BackButton.h"
#include "input/ControllersManager.h"

namespace {

using zarnoth::BackButton;

class BackButtonTest : public testing_support::GameTest {
  protected:
    engine::Button* MakeBackButton(const char* name, int& presses) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* button = go->AddComponent<engine::Button>();
        // The counter is captured by reference, so it has to outlive the last click on this
        // button.
        button->onClick.AddListener([&presses] { ++presses; });
        go->AddComponent<BackButton>();
        return button;
    }
};

TEST_F(BackButtonTest, TheLatestEnabledStillEnabledButtonOwnsTheBackAction) {
    int pause = 0, resume = 0;
    engine::Button* pauseButton = MakeBackButton("pause", pause);
    engine::Button* resumeButton = MakeBackButton("resume", resume);
    EXPECT_EQ(BackButton::This()->gameObject(), resumeButton->gameObject());
    BackButton::OnBackButtonClick();
    EXPECT_EQ(resume, 1);

    // Closing the pause panel hands the back action back to the battle's pause button.
    resumeButton->gameObject()->SetActive(false);
    EXPECT_EQ(BackButton::This()->gameObject(), pauseButton->gameObject());
    BackButton::OnBackButtonClick();
    EXPECT_EQ(pause, 1);

    // The pause button still owns the back action here, so only the loading flag can hold the
    // press back. It is cleared again so that the last check depends on the missing button alone.
    zarnoth::CTools::state().isLoading = true;
    BackButton::OnBackButtonClick();
    EXPECT_EQ(pause, 1) << "nothing while a scene loads";
    zarnoth::CTools::state().isLoading = false;

    pauseButton->gameObject()->SetActive(false);
    EXPECT_EQ(BackButton::This(), nullptr);
    BackButton::OnBackButtonClick();
    EXPECT_EQ(pause + resume, 2) << "no back button, nothing pressed";
}

TEST_F(BackButtonTest, EscapePressesTheBackButton) {
    engine::Runtime runtime;
    std::string error;
    ASSERT_TRUE(engine::InstallRuntime(*engine, {}, runtime, error)) << error;
    engine::GameObject::Create("ControllersManager")->AddComponent<zarnoth::ControllersManager>();
    int presses = 0;
    MakeBackButton("pause", presses);
    Step();
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(presses, 1);
}

}  // namespace
