#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarnoth {

class GamepadRumble;

// The rumble of a game session.
struct RumblePad {
    // The most recently created one.
    engine::Ref<GamepadRumble> instance;
};

// Where the game asks the gamepad to rumble: a hurt unit (low frequency, 0.15 s),
// the damage flash (high, 0.1 s), the end of the fusion show and of the new-animal
// box (high, 0.2 s). Phones have no gamepad motors to drive, so there it does nothing.
class GamepadRumble : public engine::Behaviour {
  public:
    enum class FrequencyType { highFrequency = 0, lowFrequency = 1 };

    // The rumble of the session the running engine belongs to.
    static RumblePad& pad();

    // Runs the motor of that kind at full strength for `seconds`.
    void SetFrequency(FrequencyType type, float seconds);

    void Awake() override;
};

}  // namespace zarnoth
