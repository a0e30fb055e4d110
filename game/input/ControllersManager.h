#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace zarnoth {

// The few questions the game asks of the keyboard, the pointer, the gamepad and the
// phone controls (all static, read from this frame's input state), and, as a
// component of a scene, the focus keeper: it keeps some UI control focused so the
// menus can be worked without a pointer.
//
// Devices: "Horizontal" and "Vertical" are W-A-S-D, the arrows and the left stick;
// the pointer axes are the mouse and the right stick; every axis reads in [-1, 1].
// What the focus keeper asks of the scene's menus: is a panel sliding, so that a control
// off screen is on its way in or out rather than lost.
class PanelMotion {
  public:
    virtual ~PanelMotion() = default;
    virtual bool PanelsMoving() const = 0;
};

// What the movement axes ask of the phone controls: where their on-screen stick stands,
// when it is shown.
class TouchStick {
  public:
    virtual ~TouchStick() = default;
    virtual std::optional<engine::Vector2> StickValue() const = 0;
};

// The phone controls' stick of a game session, while they are in its scene.
struct TouchStickSlot {
    const TouchStick* stick = nullptr;
};

class ControllersManager : public engine::Behaviour {
  public:
    // Game time after which the next focus check may run (tested against unscaled
    // time, so checks go on while the game is paused).
    float _delyUpdateTime = 0;
    // Unscaled time since which the focused control has been off screen, or -1.
    float _offScreenSince = -1;

    // --- axes --------------------------------------------------------------------
    static float GetMouseMoveX();
    static float GetMouseMoveY();
    // The horizontal movement axis plus the phone controls' joystick.
    static float GetMouseMoveH();
    // The vertical movement axis plus the phone controls' joystick.
    static float GetMouseMove();

    // --- keys ----------------------------------------------------------------------
    // Left pointer button or Space held.
    static bool isSkip();
    // Return pressed in this frame.
    static bool IsSubmitPressed();
    // The gamepad's Start pressed in this frame: opens and closes the pause panel (the
    // settings in the menu). Escape reaches it through the panels' back buttons.
    static bool IsPausePressed();
    // Right pointer button or Left Shift pressed in this frame.
    static bool IsTargetPressed();
    // Q or the gamepad's left shoulder pressed in this frame.
    static bool IsDodgeLeftPressed();
    // E or the gamepad's right shoulder pressed in this frame.
    static bool IsDodgeRightPressed();
    // Space, the gamepad's X, or the left pointer button (not on a control of the UI)
    // pressed in this frame.
    static bool IsAttackPressed();
    // Tab or the gamepad's D-pad right pressed in this frame: the next unit.
    static bool IsChangeRolePressed();
    // F or the gamepad's Y pressed in this frame: the next battle speed.
    static bool IsFastForwardPressed();

    // The phone controls hand down their stick while they are in the scene; none: the
    // movement axes read the keys and sticks alone.
    static void SetTouchStick(const TouchStick* stick);
    static const TouchStick* touchStick();

    // --- UI focus --------------------------------------------------------------------
    // The element can take the focus: it is active, has an enabled interactable
    // control that is not a scroll bar, its canvas is enabled and it is on screen.
    static bool IsNavigable(const engine::GameObject* element);
    // The element lies on screen, or inside a scroll view that does.
    static bool IsOnScreen(const engine::RectTransform* rect);
    // The element's screen rectangle: its size times its overall scale, with the
    // corner at its position less half that size.
    static engine::Rect SetRectHalfOffset(const engine::RectTransform& rect);

    // The menus of the scene, handed down by the scene that has them; none: nothing slides.
    void SetPanelMotion(const PanelMotion* motion) { panelMotion_ = motion; }

    void Update() override;

  private:
    const PanelMotion* panelMotion_ = nullptr;
    // Everything IsNavigable asks except being on screen.
    static bool CanTakeFocus(const engine::GameObject* element);
    // Focuses the first navigable control other than `current`.
    static void FocusFirstNavigable(const engine::GameObject* current);
};

}  // namespace zarnoth
