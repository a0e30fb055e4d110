#pragma once

#include <functional>

#include "engine/core/Math.h"

// What the battle camera asks of the battle flow and of the units' behaviour. Orders
// go to the unit's behaviour; the battle's end is the battle flow's answer, installed
// when a map starts (default: never). Tests may replace any hook; `Reset` puts the
// defaults back.
namespace zarnoth {

class AnimalBody;

struct CameraSeams {
    // The battle is over (`AnimalPlacer.gameEnded`). Default: false.
    static std::function<bool()> gameEnded;

    // Orders to the unit the player drives (the unit's StopMoving without priority,
    // MoveStep, Attack, JinkLeft, JinkRight). Default: its AnimalBodyBehaviour.
    static std::function<void(AnimalBody&)> stopMoving;
    static std::function<void(AnimalBody&, float speedFactor, engine::Quaternion heading)> moveStep;
    static std::function<void(AnimalBody&)> attack;
    static std::function<void(AnimalBody&)> jinkLeft;
    static std::function<void(AnimalBody&)> jinkRight;
    // Switches the unit's AI controller on or off, if it has one.
    static std::function<void(AnimalBody&, bool enabled)> setAIEnabled;

    static void Reset();
};

}  // namespace zarnoth
