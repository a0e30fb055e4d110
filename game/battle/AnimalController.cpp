/*
 * Ties a controller to the AnimalBody on its own object: Awake keeps the unit and ensures it has
 * an AnimalBodyBehaviour, and SetAnimalFaction passes a side on to that kept unit, doing nothing
 * without one.
 */
#include "battle/AnimalController.h"

#include "battle/AnimalBody.h"
#include "battle/AnimalBodyBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace zarnoth {

void AnimalController::Awake() {
    _animal = GetComponent<AnimalBody>();
    if (AnimalBody* unit = _animal.get()) AnimalBodyBehaviour::Of(*unit);
}

void AnimalController::Update() {
    Think();
}

void AnimalController::Think() {
    const float now = engine::Time::time();
    if (now > _updateTime) _updateTime = now + 2;
}

void AnimalController::SetAnimalFaction(factionType _factionType) {
    if (AnimalBody* unit = _animal.get()) unit->Setfaction(_factionType);
}

}  // namespace zarnoth
