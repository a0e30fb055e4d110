#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarnoth {

class AnimationManager;

// What a body and a head share: the species, the part's share of life and the
// animation driver.
class AnimalPart : public engine::Behaviour {
  public:
    // Species (`animalName` value) of the part.
    int animal = 0;
    // Set once the part has woken; whether the unit lives is AnimalBody::isAlive().
    bool isalive = false;
    int partlife = 100;
    engine::Ref<AnimationManager> animationManager;

    int GetAnimalIndex() const { return animal; }
    bool Equal(const AnimalPart& animalPart) const { return animal == animalPart.animal; }
    // False when the part has no driver.
    bool EnableanimationManager(bool flag);

    // The game's name for it: with `flag` the part's animation stops (a body becomes a ragdoll).
    virtual void EnableAnimationAndPlayIdle(bool /*flag*/) {}

    void Awake() override;
    void CopyAuthored(const engine::Component& source) override;
};

}  // namespace zarnoth
