#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Gamepad analogue axes. Stick Y is positive when pushed up (away from the player);
// triggers run from 0 (released) to 1.
enum class GamepadAxis : unsigned char {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};

// What a backend reports, in the order it happened. Every backend (the SDL event
// translation, scripted input) posts these; the input state applies them at the start
// of the next frame. Positions are screen pixels with the origin at the bottom left.
namespace input_event {

// A key, pointer button or gamepad button went down or up. `repeat` marks the
// keyboard's auto-repeat of a held key (it changes no key state; it only types).
struct Key {
    KeyCode key = KeyCode::None;
    bool down = false;
    bool repeat = false;
};

// The pointer moved. With only `position`, the movement is the difference to the
// previous position; with only `delta`, the position moves by it; with both (a device
// that reports relative motion), both are taken as given.
struct PointerMoved {
    std::optional<Vector2> position;
    std::optional<Vector2> delta;
};

// Wheel movement in notches: y positive away from the player, x positive to the right.
struct Scroll {
    Vector2 delta;
};

// Typed text, UTF-8.
struct Text {
    std::string utf8;
};

// A finger, named by the backend's own id, touched, moved or left the screen.
struct Touch {
    enum class Kind : unsigned char { Down, Moved, Up };
    std::int64_t finger = 0;
    Kind kind = Kind::Down;
    std::optional<Vector2> position;
};

// A gamepad axis took a value in [-1, 1] (triggers [0, 1]).
struct GamepadAxisMoved {
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0;
};

struct GamepadConnection {
    bool connected = false;
};

// The window lost the keyboard and pointer: everything held is let go.
struct FocusLost {};

}  // namespace input_event

using InputEvent =
    std::variant<input_event::Key, input_event::PointerMoved, input_event::Scroll,
                 input_event::Text, input_event::Touch, input_event::GamepadAxisMoved,
                 input_event::GamepadConnection, input_event::FocusLost>;

}  // namespace engine
