#include "input/GamepadRumble.h"

#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"

namespace zarnoth {

engine::Ref<GamepadRumble> GamepadRumble::instance;

namespace {
const bool registered =
    engine::StaticState::Register("GamepadRumble", &GamepadRumble::ResetStatics);
}  // namespace

void GamepadRumble::ResetStatics() {
    instance = nullptr;
}

void GamepadRumble::Awake() {
    instance = this;
}

void GamepadRumble::SetFrequency(FrequencyType type, float seconds) {
    if (engine::SystemInfo::Platform() == "Android") return;
    const bool low = type == FrequencyType::lowFrequency;
    engine::Input::Rumble(low ? 1.0f : 0.0f, low ? 0.0f : 1.0f, seconds);
}

}  // namespace zarnoth
