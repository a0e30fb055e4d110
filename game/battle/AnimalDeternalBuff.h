#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace zarnoth {

// The timed invincibility a watched advertisement grants the player's unit: while a
// unit carries this buff no hit hurts it. The buff shows its effect on the unit and
// removes itself and the effect after `time` seconds of game time.
// The look of the buffs of a game session.
struct BuffLook {
    // The effect resource "aaa/DeternalEffect", when the content provides one; a built-in
    // glow otherwise.
    const engine::Template* effectResource = nullptr;
};

class AnimalDeternalBuff : public engine::Behaviour {
  public:
    // Seconds the buff lasts.
    int time = 20;
    // The effect shown on the unit meanwhile.
    engine::Ref<engine::GameObject> effect;
    // Game time at which the buff ends.
    float endTime = 0;

    // Seconds of game time the buff has left.
    float secondsLeft() const;

    // The running session's buff look.
    static BuffLook& look();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace zarnoth
