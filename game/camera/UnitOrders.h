#pragma once

#include "engine/core/Math.h"

namespace zarnoth {

class AnimalBody;

// The battle camera's orders to the unit the player drives.
class UnitOrders {
  public:
    virtual ~UnitOrders() = default;
    // The unit's StopMoving without priority.
    virtual void StopMoving(AnimalBody& unit) = 0;
    virtual void MoveStep(AnimalBody& unit, float speedFactor, engine::Quaternion heading) = 0;
    virtual void Attack(AnimalBody& unit) = 0;
    virtual void JinkLeft(AnimalBody& unit) = 0;
    virtual void JinkRight(AnimalBody& unit) = 0;
    // Switches the unit's AI controller on or off, if it has one.
    virtual void SetAIEnabled(AnimalBody& unit, bool enabled) = 0;
};

// The orders as the unit's own behaviour and AI controller carry them out.
class BehaviourOrders : public UnitOrders {
  public:
    void StopMoving(AnimalBody& unit) override;
    void MoveStep(AnimalBody& unit, float speedFactor, engine::Quaternion heading) override;
    void Attack(AnimalBody& unit) override;
    void JinkLeft(AnimalBody& unit) override;
    void JinkRight(AnimalBody& unit) override;
    void SetAIEnabled(AnimalBody& unit, bool enabled) override;
};

}  // namespace zarnoth
