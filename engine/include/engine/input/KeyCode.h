#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// Every key and button the input state tracks: keyboard keys by the symbol on the key
// (W is the key labelled W on the player's layout), pointer buttons and gamepad buttons.
// Gamepad buttons are named by position on a typical pad: A is the bottom face button.
// clang-format off
enum class KeyCode : unsigned char {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha0,
    Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, UpArrow, DownArrow,
    LeftArrow, RightArrow, Return, KeypadEnter, Escape, Space, Tab, Backspace, Delete, Insert,
    Home, End, PageUp, PageDown, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
    RightAlt, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Minus, Equals, Comma, Period,
    Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    // Pointer buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, GamepadA, GamepadB, GamepadX, GamepadY, GamepadBack,
    GamepadGuide, GamepadStart, GamepadLeftStick, GamepadRightStick, GamepadLeftShoulder,
    GamepadRightShoulder, GamepadDpadUp, GamepadDpadDown, GamepadDpadLeft, GamepadDpadRight,
    Count
};
// clang-format on

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 5;

// The key's name as written here ("A", "Alpha1", "LeftShift", "GamepadA", "Mouse0").
std::string_view KeyName(KeyCode key);
// The key of a name, ignoring case, or of a short name ("Up", "LeftCtrl", "7");
// empty for an unknown name (and for "None").
std::optional<KeyCode> ParseKeyCode(std::string_view name);

// The key code of pointer button `button` (0..4), or None outside that range.
constexpr KeyCode MouseButtonKey(int button) {
    return button >= 0 && button < kMouseButtonCount
               ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
               : KeyCode::None;
}

constexpr bool IsGamepadKey(KeyCode key) {
    return key >= KeyCode::GamepadA && key <= KeyCode::GamepadDpadRight;
}

}  // namespace engine
