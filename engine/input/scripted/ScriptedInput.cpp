/*
 * Posts made-up device events to an Input, in the order of the calls. Nothing changes at once: the
 * events wait in its queue until its next frame begins. A key, button, axis or number that cannot
 * be used logs an error and posts nothing, where Input would drop such an event silently.
 */
#include "engine/input/ScriptedInput.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool Check(bool ok, std::string_view what) {
    if (!ok) Log::Error("Scripted input: " + std::string(what));
    return ok;
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ScriptedInput::PostKey(KeyCode key, bool down, bool repeat) {
    if (!Check(key != KeyCode::None && key < KeyCode::Count, "no such key")) return;
    input_.Post(input_event::Key{key, down, repeat});
}

void ScriptedInput::PressKey(KeyCode key) {
    PostKey(key, true, false);
}
void ScriptedInput::ReleaseKey(KeyCode key) {
    PostKey(key, false, false);
}
// Both events land in the same frame, so Input reports the key as down and up but not held.
void ScriptedInput::TapKey(KeyCode key) {
    PostKey(key, true, false);
    PostKey(key, false, false);
}
// Input does not treat a repeat as a press; it only adds the text of Backspace and the Return
// keys.
void ScriptedInput::RepeatKey(KeyCode key) {
    PostKey(key, true, true);
}

void ScriptedInput::PressMouseButton(int button) {
    // Checked before PostKey so that the error names the button.
    if (!Check(MouseButtonKey(button) != KeyCode::None,
               "pointer button " + std::to_string(button) + " is not 0..4"))
        return;
    PostKey(MouseButtonKey(button), true, false);
}
void ScriptedInput::ReleaseMouseButton(int button) {
    if (!Check(MouseButtonKey(button) != KeyCode::None,
               "pointer button " + std::to_string(button) + " is not 0..4"))
        return;
    PostKey(MouseButtonKey(button), false, false);
}

void ScriptedInput::MovePointerTo(Vector2 position) {
    if (!Check(Finite(position), "pointer position is not a number")) return;
    // With no delta given, Input works out the movement from its last position.
    input_.Post(input_event::PointerMoved{position, std::nullopt});
}
void ScriptedInput::MovePointerBy(Vector2 delta) {
    if (!Check(Finite(delta), "pointer movement is not a number")) return;
    input_.Post(input_event::PointerMoved{std::nullopt, delta});
}
void ScriptedInput::Scroll(Vector2 notches) {
    if (!Check(Finite(notches), "scroll is not a number")) return;
    input_.Post(input_event::Scroll{notches});
}

void ScriptedInput::TypeText(std::string_view utf8) {
    // Malformed UTF-8 is accepted here; Input replaces the bad bytes when it applies the event.
    input_.Post(input_event::Text{std::string(utf8)});
}

void ScriptedInput::TouchDown(int finger, Vector2 position) {
    if (!Check(Finite(position), "touch position is not a number")) return;
    input_.Post(input_event::Touch{finger, input_event::Touch::Kind::Down, position});
}
void ScriptedInput::TouchMove(int finger, Vector2 position) {
    if (!Check(Finite(position), "touch position is not a number")) return;
    input_.Post(input_event::Touch{finger, input_event::Touch::Kind::Moved, position});
}
void ScriptedInput::TouchUp(int finger) {
    // Without a position the touch ends where it last was; a finger that is not down is ignored.
    input_.Post(input_event::Touch{finger, input_event::Touch::Kind::Up, std::nullopt});
}

void ScriptedInput::ConnectGamepad() {
    input_.Post(input_event::GamepadConnection{true});
}
void ScriptedInput::DisconnectGamepad() {
    input_.Post(input_event::GamepadConnection{false});
}
void ScriptedInput::MoveStick(GamepadStick stick, Vector2 value) {
    // Any stick other than Left drives the right one.
    const bool left = stick == GamepadStick::Left;
    SetGamepadAxis(left ? GamepadAxis::LeftX : GamepadAxis::RightX, value.x);
    SetGamepadAxis(left ? GamepadAxis::LeftY : GamepadAxis::RightY, value.y);
}
void ScriptedInput::SetGamepadAxis(GamepadAxis axis, float value) {
    // Only non-finite values are refused; Input clamps the rest to the axis range.
    if (!Check(std::isfinite(value), "gamepad axis value is not a number")) return;
    if (!Check(axis < GamepadAxis::Count, "no such gamepad axis")) return;
    input_.Post(input_event::GamepadAxisMoved{axis, value});
}

void ScriptedInput::LoseFocus() {
    input_.Post(input_event::FocusLost{});
}

}  // namespace engine
