#pragma once

#include "battle/AnimalController.h"

namespace zarnoth {

class AnimalBodyBehaviour;

// The battle AI of a computer-driven unit: once the fight is on it picks the nearest
// enemy about every two seconds and runs to where that enemy stood, and several times
// a second it attacks the enemy in contact, side-stepping when it cannot attack.
class AIAnimalController : public AnimalController {
  public:
    // Game time of the next attack decision.
    float nextAttackThinkTime = 0;
    // An enemy the AI must chase instead of the nearest one.
    engine::Ref<AnimalBody> _forcedEnemy;

    AnimalBody* forcedEnemy() const { return _forcedEnemy.get(); }
    void forcedEnemy(AnimalBody* enemy) { _forcedEnemy = enemy; }
    // The forced enemy while it lives and is animated, else the current target.
    AnimalBody* target();

    // Gives `unit` the battle AI unless it already has a controller; returns the
    // unit's controller either way.
    static AnimalController& GiveBattleAI(AnimalBody& unit);
    // The start of a fight: every listed unit without a controller gets the AI.
    static void GiveBattleAIToAll();

  protected:
    void Think() override;
};

}  // namespace zarnoth
