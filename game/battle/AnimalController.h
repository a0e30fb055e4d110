#pragma once

#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarnoth {

class AnimalBody;

// Who drives a unit. A plain controller gives no orders: a unit that carries one
// (the player's, a display copy) is left alone when the battle hands out the AI.
class AnimalController : public engine::Behaviour {
  public:
    // The unit on the same object.
    engine::Ref<AnimalBody> _animal;
    // The current target.
    engine::Ref<AnimalBody> _target;
    // Game time of the next re-targeting.
    float _updateTime = 0;

    // Sets the unit's side and its outline colours.
    void SetAnimalFaction(factionType _factionType);

    void Awake() override;
    void Update() override;

  protected:
    // What the controller does every frame; a plain one only renews its clock.
    virtual void Think();
};

}  // namespace zarnoth
