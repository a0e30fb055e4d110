#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "input/ControllersManager.h"

namespace engine {
class Button;
}

namespace zarnoth {

class GameplayCamera;
class TouchJoystick;
struct TouchChoice;

// The phone battle controls: the movement stick and the change-unit and attack buttons,
// shown while the player plays by touch. Touch counts as in use from the first finger on
// the screen until a key or gamepad button is pressed or the mouse moves with no finger
// down; the choice is kept for the run, so the next battle opens with the same controls.
// While shown, the stick feeds the movement axes.
class MobilePhoneUI : public engine::Behaviour, public TouchStick {
  public:
    engine::Ref<TouchJoystick> joystick;
    engine::Ref<engine::Button> ChangeRoleButton;
    engine::Ref<engine::Button> AttackButton;
    // How a layout names the three parts: name paths below this object.
    std::string joystickPath, changeRolePath, attackPath;

    // The touch choice of the session the running engine belongs to.
    static TouchChoice& touch();
    // Follows this frame's input: a finger on the screen or the keyboard and mouse.
    static void FollowInputDevice();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The stick, while it is shown.
    std::optional<engine::Vector2> StickValue() const override;

    // Lets layouts attach it: {"type": "MobilePhoneUI", "joystick": "...",
    // "ChangeRoleButton": "...", "AttackButton": "..."}.
    static void RegisterLayoutComponent();

  private:
    void ShowControls(bool show);
    // The battle camera; logs an error the first time there is none.
    GameplayCamera* BattleCamera();

    bool cameraMissingReported_ = false;
};

// Whether the player plays by touch, kept for the run. One per game session.
struct TouchChoice {
    bool touchInUse = false;
};

}  // namespace zarnoth
