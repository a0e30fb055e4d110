#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

enum class GamepadStick : unsigned char { Left, Right };

// Input without devices, for tests and headless runs: each call posts the event a
// device would and takes effect at the start of the next frame, exactly as if it had
// come through the window. Calls made between two frames apply in call order.
// Positions are screen pixels, origin bottom left. Values that are not finite, pointer
// buttons outside 0..4 and KeyCode::None are ignored with a logged error.
class ScriptedInput {
  public:
    explicit ScriptedInput(Input& input) : input_(input) {}

    // Any key code: keyboard keys, pointer buttons (Mouse0..) and gamepad buttons.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Press and release before the next frame: reads as pressed and released in it.
    void TapKey(KeyCode key);
    // The keyboard's auto-repeat of a held key (types "\b" for Backspace).
    void RepeatKey(KeyCode key);

    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);

    void MovePointerTo(Vector2 position);
    void MovePointerBy(Vector2 delta);
    // Wheel notches, y positive away from the player.
    void Scroll(Vector2 notches);

    // UTF-8 text as typed; invalid bytes arrive as U+FFFD.
    void TypeText(std::string_view utf8);

    void TouchDown(int finger, Vector2 position);
    void TouchMove(int finger, Vector2 position);
    void TouchUp(int finger);

    void ConnectGamepad();
    void DisconnectGamepad();
    // Stick position, each component in [-1, 1], y up.
    void MoveStick(GamepadStick stick, Vector2 value);
    void SetGamepadAxis(GamepadAxis axis, float value);

    // The window lost focus: everything held is released.
    void LoseFocus();

  private:
    void PostKey(KeyCode key, bool down, bool repeat);

    Input& input_;
};

}  // namespace engine
