/*
 * Gives each camera hook its default and puts it in place before anything can call one. Orders
 * look up the unit's behaviour at the moment of the call, so no hook holds a unit between calls. A
 * replaced hook stays replaced until Reset runs, which assigns all seven anew.
 */
#include "camera/CameraSeams.h"

#include "battle/AIAnimalController.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalBodyBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"

namespace zarnoth {

std::function<bool()> CameraSeams::gameEnded;
std::function<void(AnimalBody&)> CameraSeams::stopMoving;
std::function<void(AnimalBody&, float, engine::Quaternion)> CameraSeams::moveStep;
std::function<void(AnimalBody&)> CameraSeams::attack;
std::function<void(AnimalBody&)> CameraSeams::jinkLeft;
std::function<void(AnimalBody&)> CameraSeams::jinkRight;
std::function<void(AnimalBody&, bool)> CameraSeams::setAIEnabled;

void CameraSeams::Reset() {
    gameEnded = [] { return false; };
    // The driven unit obeys through its own behaviour.
    stopMoving = [](AnimalBody& unit) { AnimalBodyBehaviour::Of(unit).StopMoving(false); };
    moveStep = [](AnimalBody& unit, float speedFactor, engine::Quaternion heading) {
        AnimalBodyBehaviour::Of(unit).MoveStep(speedFactor, heading);
    };
    attack = [](AnimalBody& unit) { AnimalBodyBehaviour::Of(unit).Attack(); };
    jinkLeft = [](AnimalBody& unit) { AnimalBodyBehaviour::Of(unit).JinkLeft(); };
    jinkRight = [](AnimalBody& unit) { AnimalBodyBehaviour::Of(unit).JinkRight(); };
    setAIEnabled = [](AnimalBody& unit, bool enabled) {
        if (auto* ai = unit.GetComponent<AIAnimalController>()) ai->SetEnabled(enabled);
    };
}

namespace {
// Static objects of one source file are initialised in the order they are defined, so the hooks
// above exist by the time Reset fills them here.
const bool registered = [] {
    CameraSeams::Reset();
    return engine::StaticState::Register("CameraSeams", &CameraSeams::Reset);
}();
}  // namespace

}  // namespace zarnoth
