/*
 * Common setup for the parts of a unit: Awake makes sure the object has an animation driver and
 * keeps a reference to it for derived classes.
 */
#include "battle/AnimalPart.h"

#include "battle/AnimationManager.h"
#include "engine/core/GameObject.h"

namespace zarnoth {

void AnimalPart::Awake() {
    isalive = true;
    AnimationManager* driver = GetComponent<AnimationManager>();
    if (!driver) driver = gameObject()->AddComponent<AnimationManager>();
    animationManager = driver;
}

bool AnimalPart::EnableanimationManager(bool flag) {
    AnimationManager* driver = animationManager.get();
    if (!driver) return false;
    driver->SetEnabled(flag);
    return true;
}

void AnimalPart::CopyAuthored(const engine::Component& source) {
    const auto& from = static_cast<const AnimalPart&>(source);
    // The driver reference is left out because Awake finds or adds the part's own.
    animal = from.animal;
    partlife = from.partlife;
}

}  // namespace zarnoth
