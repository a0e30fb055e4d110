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
    bool isalive = false;
    int partlife = 100;
    engine::Ref<AnimationManager> animationManager;

    int GetAnimalIndex() const { return animal; }
    bool Equal(const AnimalPart& animalPart) const { return animal == animalPart.animal; }
    // False when the part has no driver.
    bool EnableanimationManager(bool flag);

    virtual void EnableAnimationAndPlayIdle(bool /*flag*/) {}

    void Awake() override;
    void CopyAuthored(const engine::Component& source) override;
};

}  // namespace zarnoth
