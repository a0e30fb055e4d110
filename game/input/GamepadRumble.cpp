/*
 * Records the session's latest rumble component and turns a request into a full-strength run of
 * one motor, low or high, with the other at zero.
 */
#include "input/GamepadRumble.h"

#include "core/SessionPart.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"

namespace zarnoth {

RumblePad& GamepadRumble::pad() {
    return SessionPart<RumblePad>();
}

void GamepadRumble::Awake() {
    pad().instance = this;
}

void GamepadRumble::SetFrequency(FrequencyType type, float seconds) {
    if (engine::SystemInfo::Platform() == "Android") return;
    const bool low = type == FrequencyType::lowFrequency;
    engine::Input::Rumble(low ? 1.0f : 0.0f, low ? 0.0f : 1.0f, seconds);
}

}  // namespace zarnoth
