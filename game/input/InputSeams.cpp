/*
 * Holds the joystick hook and registers its reset with the engine's static state.
 */
#include "input/InputSeams.h"

#include "engine/core/StaticState.h"

namespace zarnoth {

std::function<std::optional<engine::Vector2>()> InputSeams::touchJoystick;

void InputSeams::Reset() {
    touchJoystick = []() -> std::optional<engine::Vector2> { return std::nullopt; };
}

namespace {
// The hook is defined above, so it is constructed before Reset fills it.
const bool registered = [] {
    InputSeams::Reset();
    return engine::StaticState::Register("InputSeams", &InputSeams::Reset);
}();
}  // namespace

}  // namespace zarnoth
