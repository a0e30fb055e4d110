/*
 * Carries out the camera's orders by passing them to the components of the unit given.
 * BehaviourOrders keeps no state: it finds the behaviour or AI controller afresh on each call, so
 * one object can serve many units.
 */
#include "camera/UnitOrders.h"

#include "battle/AIAnimalController.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalBodyBehaviour.h"
#include "engine/core/GameObject.h"

namespace zarnoth {

void BehaviourOrders::StopMoving(AnimalBody& unit) {
    AnimalBodyBehaviour::Of(unit).StopMoving(false);
}

void BehaviourOrders::MoveStep(AnimalBody& unit, float speedFactor, engine::Quaternion heading) {
    AnimalBodyBehaviour::Of(unit).MoveStep(speedFactor, heading);
}

void BehaviourOrders::Attack(AnimalBody& unit) {
    AnimalBodyBehaviour::Of(unit).Attack();
}

void BehaviourOrders::JinkLeft(AnimalBody& unit) {
    AnimalBodyBehaviour::Of(unit).JinkLeft();
}

void BehaviourOrders::JinkRight(AnimalBody& unit) {
    AnimalBodyBehaviour::Of(unit).JinkRight();
}

void BehaviourOrders::SetAIEnabled(AnimalBody& unit, bool enabled) {
    // A unit without an AI controller is left as it is.
    if (auto* ai = unit.GetComponent<AIAnimalController>()) ai->SetEnabled(enabled);
}

}  // namespace zarnoth
