/*
 * Checks how keys, gamepad, touch stick and pointer turn into game input, how rumble requests
 * reach the engine, and how UI focus is kept and moved. The tests change the scripted input or the
 * UI, step the engine so that the change is seen, then read the static queries, the last rumble or
 * the selected object. The focus tests also add a ControllersManager component, because there the
 * work is done by a live object during the steps. Key tests release what they pressed and step
 * again, so that one case does not leak into the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../context/ContextFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "input/ControllersManager.h"
#include "input/GamepadRumble.h"

namespace zarnoth {
namespace {

using engine::KeyCode;
namespace UiFactory = engine::UiFactory;

class ControllersManagerTest : public context_test::ContextTest {
  protected:
    engine::ScriptedInput& Keys() { return *runtime.scripted; }

    // A screen canvas of its own with a button at `position` (pixels from the centre).
    engine::GameObject* Button(const std::string& name, engine::Vector2 position) {
        // The canvas is made by the first call, so a test that uses canvas_ directly has to ask
        // for a button first.
        if (!canvas_) canvas_ = UiFactory::CreateCanvas("TestCanvas");
        engine::GameObject* b = UiFactory::CreateButton(name, canvas_->transform(), name);
        UiFactory::SetRect(*b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {160, 40});
        return b;
    }
    static engine::GameObject* Focused() {
        return engine::EventSystem::current()->currentSelectedGameObject();
    }

    engine::GameObject* canvas_ = nullptr;
};

// Escape pauses through the panels' back buttons; the gamepad's Start is the pause key.
TEST_F(ControllersManagerTest, TheGamepadsStartIsThePauseKey) {
    // Only the gamepad's Start may answer true. The three keyboard keys are here to show that they
    // do not count as pause.
    for (KeyCode key : {KeyCode::Escape, KeyCode::P, KeyCode::Return, KeyCode::GamepadStart}) {
        Keys().PressKey(key);
        Step();
        EXPECT_EQ(ControllersManager::IsPausePressed(), key == KeyCode::GamepadStart)
            << engine::KeyName(key);
        Keys().ReleaseKey(key);
        Step();
    }
}

TEST_F(ControllersManagerTest, ActionKeysReadInTheFrameOfThePress) {
    struct Case {
        KeyCode key;
        std::function<bool()> query;
    };
    // Some actions have more than one key: Q and the left shoulder both have to answer as dodge
    // left, for example.
    const Case cases[] = {
        {KeyCode::Q, &ControllersManager::IsDodgeLeftPressed},
        {KeyCode::E, &ControllersManager::IsDodgeRightPressed},
        {KeyCode::GamepadLeftShoulder, &ControllersManager::IsDodgeLeftPressed},
        {KeyCode::GamepadRightShoulder, &ControllersManager::IsDodgeRightPressed},
        {KeyCode::LeftShift, &ControllersManager::IsTargetPressed},
        {KeyCode::Mouse1, &ControllersManager::IsTargetPressed},
        {KeyCode::Return, &ControllersManager::IsSubmitPressed},
    };
    for (const Case& c : cases) {
        Keys().PressKey(c.key);
        Step();
        EXPECT_TRUE(c.query()) << engine::KeyName(c.key);
        // The second step without a release separates a press from a hold, since the query must be
        // true for one frame only.
        Step();  // still held, no longer pressed
        EXPECT_FALSE(c.query()) << engine::KeyName(c.key);
        Keys().ReleaseKey(c.key);
        Step();
    }
    // The skip input is held, not pressed.
    for (KeyCode key : {KeyCode::Space, KeyCode::Mouse0}) {
        Keys().PressKey(key);
        // After three frames the key is no longer newly pressed, so a query that looked only at
        // the press would already answer false.
        Step(3);
        EXPECT_TRUE(ControllersManager::isSkip()) << engine::KeyName(key);
        Keys().ReleaseKey(key);
        Step();
        EXPECT_FALSE(ControllersManager::isSkip()) << engine::KeyName(key);
    }
}

TEST_F(ControllersManagerTest, MovementAddsThePhoneJoystickAndStaysWithinOne) {
    struct Case {
        KeyCode key;
        engine::Vector2 stick;
        float h, v;
    };
    // Each row adds a key worth 1 or -1 to the stick. D with 0.5 makes 1.5, which is held to 1,
    // while D with -0.5 makes 0.5. S with 0.5 upwards makes -0.5, and its sideways 0.3 passes
    // through unchanged.
    const Case cases[] = {
        {KeyCode::D, {0.5f, 0}, 1, 0},           {KeyCode::D, {-0.5f, 0}, 0.5f, 0},
        {KeyCode::A, {-0.5f, 0.25f}, -1, 0.25f}, {KeyCode::W, {0, 0.5f}, 0, 1},
        {KeyCode::S, {0.3f, 0.5f}, 0.3f, -0.5f},
    };
    // The loop changes the value in place, so the stick is registered once. It is a local object,
    // so it has to be unregistered before the test ends.
    struct Stick : TouchStick {
        engine::Vector2 at;
        std::optional<engine::Vector2> StickValue() const override { return at; }
    } stick;
    ControllersManager::SetTouchStick(&stick);
    for (const Case& c : cases) {
        stick.at = c.stick;
        Keys().PressKey(c.key);
        Step(40);  // the keys' axis is smoothed: at full value after 1/3 s
        EXPECT_NEAR(ControllersManager::GetMouseMoveH(), c.h, 1e-5f) << engine::KeyName(c.key);
        EXPECT_NEAR(ControllersManager::GetMouseMove(), c.v, 1e-5f) << engine::KeyName(c.key);
        Keys().ReleaseKey(c.key);
        // The released key's axis needs time to fall back too, or the rest of its value would be
        // added to the next row.
        Step(40);
    }
    // Without the phone controls only the keys count.
    ControllersManager::SetTouchStick(nullptr);
    EXPECT_EQ(ControllersManager::GetMouseMoveH(), 0);
}

TEST_F(ControllersManagerTest, PointerAxesAreClamped) {
    Keys().MovePointerTo({100, 100});
    Step();
    // The raw axes are a tenth of the pixels moved. The 40 has to come out as 1, and the -0.3 is
    // already within the range and must stay as it is.
    Keys().MovePointerBy({400, -3});  // 40 and -0.3 on the raw axes
    Step();
    EXPECT_EQ(ControllersManager::GetMouseMoveX(), 1);
    EXPECT_NEAR(ControllersManager::GetMouseMoveY(), -0.3f, 1e-5f);
}

TEST_F(ControllersManagerTest, RumbleRunsTheAskedMotorAtFullStrength) {
    engine::GameObject::Create("rumble")->AddComponent<GamepadRumble>();
    ASSERT_TRUE(GamepadRumble::pad().instance);
    GamepadRumble::pad().instance->SetFrequency(GamepadRumble::FrequencyType::lowFrequency, 0.15f);
    engine::RumbleRequest r = engine::Input::lastRumble();
    EXPECT_EQ(r.lowFrequency, 1);
    EXPECT_EQ(r.highFrequency, 0);
    EXPECT_FLOAT_EQ(r.seconds, 0.15f);
    // The second request has to replace the first one whole: the low motor goes back to 0 instead
    // of running along with the high one.
    GamepadRumble::pad().instance->SetFrequency(GamepadRumble::FrequencyType::highFrequency, 0.2f);
    r = engine::Input::lastRumble();
    EXPECT_EQ(r.lowFrequency, 0);
    EXPECT_EQ(r.highFrequency, 1);
    EXPECT_FLOAT_EQ(r.seconds, 0.2f);

    // A phone has no motors to ask.
    const int count = engine::Input::rumbleCount();
    engine::SystemInfo::SetPlatform("Android");
    // The count is compared because the last request would still be there to read even if nothing
    // new was sent.
    GamepadRumble::pad().instance->SetFrequency(GamepadRumble::FrequencyType::highFrequency, 0.1f);
    EXPECT_EQ(engine::Input::rumbleCount(), count);
    // The platform is global to the process, so it is put back for the tests that follow.
    engine::SystemInfo::Reset();
}

TEST_F(ControllersManagerTest, WhatCanTakeTheFocus) {
    engine::GameObject* ok = Button("ok", {0, 0});
    // This button is enabled and active, and only its place 2000 pixels from the centre rules it
    // out.
    engine::GameObject* off = Button("off", {0, 2000});
    engine::GameObject* locked = Button("locked", {0, 60});
    locked->GetComponent<engine::Selectable>()->SetInteractable(false);
    engine::GameObject* hidden = Button("hidden", {0, 120});
    hidden->SetActive(false);
    engine::GameObject* bar = UiFactory::CreateScrollbar("bar", canvas_->transform(), true);
    UiFactory::SetRect(*bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {20, 200});
    Step();
    EXPECT_TRUE(ControllersManager::IsNavigable(ok));
    EXPECT_FALSE(ControllersManager::IsNavigable(off));
    EXPECT_FALSE(ControllersManager::IsNavigable(locked));
    EXPECT_FALSE(ControllersManager::IsNavigable(hidden));
    EXPECT_FALSE(ControllersManager::IsNavigable(bar));
    EXPECT_FALSE(ControllersManager::IsNavigable(nullptr));
    // The button itself has not changed since it passed above, so this shows that the state of its
    // canvas counts as well.
    canvas_->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_FALSE(ControllersManager::IsNavigable(ok));

    // The screen rectangle: the corner is the position less half the scaled size.
    const auto* rect = ok->GetComponent<engine::RectTransform>();
    // The canvas scale enters both the size and the corner. With a scale of 0.5 and the button's
    // position at x 400, the width is 80 and the left edge is at 400 - 40 = 360.
    const engine::Rect r = ControllersManager::SetRectHalfOffset(*rect);
    const float scale = canvas_->transform()->lossyScale().x;
    EXPECT_NEAR(r.width, 160 * scale, 1e-3f);
    EXPECT_NEAR(r.x, rect->transform()->position().x - 80 * scale, 1e-3f);
}

TEST_F(ControllersManagerTest, AControlOffScreenKeepsTheFocusForAMoment) {
    engine::GameObject::Create("controllers")->AddComponent<ControllersManager>();
    engine::GameObject* first = Button("first", {0, 100});
    engine::GameObject* second = Button("second", {0, 0});
    Step();
    engine::EventSystem::current()->SetSelectedGameObject(second);
    // Half a second with the focused button on screen shows that the keeper leaves a good focus
    // alone, so a later change comes from the move.
    Step(30);
    ASSERT_EQ(Focused(), second);

    second->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -2000});
    Step(36);  // 0.6 s off screen
    EXPECT_EQ(Focused(), second);
    // Both waits together are 66 steps, or 1.1 s at 60 steps a second.
    Step(30);  // past 0.7 s, and a check has run since
    EXPECT_EQ(Focused(), first);

    // While a menu slides the focus stays put.
    struct Sliding : zarnoth::PanelMotion {
        // The keepers are handed the address of this local object, so they are given nullptr again
        // before it goes out of scope.
        bool PanelsMoving() const override { return true; }
    } sliding;
    // Both focus keepers, the scene's and this test's.
    for (auto* keeper : engine::FindObjectsOfType<ControllersManager>())
        keeper->SetPanelMotion(&sliding);
    first->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 2000});
    second->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
    // Two seconds is far beyond the 0.7 s limit. The focused button is off screen and the other is
    // back on it, so only the reported motion keeps the focus in place.
    Step(120);
    EXPECT_EQ(Focused(), first);

    // A control that can no longer be worked loses the focus at the next check.
    for (auto* keeper : engine::FindObjectsOfType<ControllersManager>())
        keeper->SetPanelMotion(nullptr);
    // The button returns to the screen before the next step, so no focus check runs while it is
    // still outside with the motion report gone.
    first->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 100});
    Step(30);
    ASSERT_EQ(Focused(), first);
    first->GetComponent<engine::Selectable>()->SetInteractable(false);
    // 13 steps are about 0.22 s, well short of 0.7 s, so a disabled control gets none of the delay
    // that an off-screen one has.
    Step(13);
    EXPECT_EQ(Focused(), second);
}

TEST_F(ControllersManagerTest, ReturnWhilePausedWorksTheFocusedControlOnce) {
    engine::GameObject::Create("controllers")->AddComponent<ControllersManager>();
    engine::GameObject* button = Button("button", {0, -200});
    int clicks = 0;
    button->GetComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    engine::GameObject* toggleObject = UiFactory::CreateToggle("toggle", canvas_->transform());
    UiFactory::SetRect(*toggleObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -260},
                       {160, 40});
    auto* toggle = toggleObject->GetComponent<engine::Toggle>();
    Step();
    CTools::setPauseLCLState(true);
    // The pause is requested first and a step is run before the state is read, as the key presses
    // below have to happen in a paused game.
    Step();
    ASSERT_TRUE(CTools::state().isPaused);

    engine::EventSystem::current()->SetSelectedGameObject(button);
    Keys().TapKey(KeyCode::Return);
    Step();
    EXPECT_EQ(clicks, 1);

    engine::EventSystem::current()->SetSelectedGameObject(toggleObject);
    const bool wasOn = toggle->isOn();
    Keys().TapKey(KeyCode::Return);
    Step();
    // A toggle also shows double handling: if Return worked it twice, it would be back at its
    // starting value and this would fail.
    EXPECT_NE(toggle->isOn(), wasOn);
}

}  // namespace
}  // namespace zarnoth
