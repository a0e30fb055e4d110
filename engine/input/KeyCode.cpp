/*
 * Maps key codes to names and back through one table whose order must match the enumeration, since
 * a name's index is its key code. KeyName indexes it directly. ParseKeyCode searches it first,
 * then the short names, then single digits, ignoring letter case throughout.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// In the order of the enumeration.
// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "UpArrow", "DownArrow",
    "LeftArrow", "RightArrow", "Return", "KeypadEnter", "Escape", "Space", "Tab", "Backspace",
    "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "Minus", "Equals", "Comma", "Period", "Slash",
    "Semicolon", "Quote", "LeftBracket", "RightBracket", "Backslash", "BackQuote", "Mouse0",
    "Mouse1", "Mouse2", "Mouse3", "Mouse4", "GamepadA", "GamepadB", "GamepadX", "GamepadY",
    "GamepadBack", "GamepadGuide", "GamepadStart", "GamepadLeftStick", "GamepadRightStick",
    "GamepadLeftShoulder", "GamepadRightShoulder", "GamepadDpadUp", "GamepadDpadDown",
    "GamepadDpadLeft", "GamepadDpadRight",
};
// clang-format on
static_assert(kNames.back() == "GamepadDpadRight", "one name per key code");

// Folds only ASCII A to Z, so the result does not depend on the locale.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // A value outside the table gives an empty name.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // Starts at 1 to leave out "None", which therefore parses as no key at all.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (EqualIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    // The short names people type in scripts.
    static constexpr std::pair<std::string_view, KeyCode> kShort[] = {
        {"Up", KeyCode::UpArrow},           {"Down", KeyCode::DownArrow},
        {"Left", KeyCode::LeftArrow},       {"Right", KeyCode::RightArrow},
        {"LeftCtrl", KeyCode::LeftControl}, {"RightCtrl", KeyCode::RightControl},
    };
    for (auto [shortName, key] : kShort)
        if (EqualIgnoringCase(shortName, name)) return key;
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7. Single
    // letters were already matched by the table.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

}  // namespace engine
