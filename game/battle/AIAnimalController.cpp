/*
 * Drives a unit from two separate timers in Think. The slower one picks a target and sets a
 * destination; the faster one strikes the enemy in contact, which need not be that target. Neither
 * runs before the fight has started or while the unit is not ready to fight.
 */
#include "battle/AIAnimalController.h"

#include <vector>

#include "battle/AnimalBody.h"
#include "battle/AnimalBodyBehaviour.h"
#include "battle/BattleAI.h"
#include "battle/BattleRun.h"
#include "battle/UnitServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace zarnoth {

// Asking also changes state: a forced enemy that is dead or no longer animated is forgotten here,
// and the unit's own choice counts from then on.
AnimalBody* AIAnimalController::target() {
    AnimalBody* forced = _forcedEnemy.get();
    if (forced && forced->isAlive() && forced->LifeState == LifeStateType::animated) return forced;
    _forcedEnemy.reset();
    return _target.get();
}

void AIAnimalController::Think() {
    AnimalBody* unit = _animal.get();
    if (!BattleRun::current().fightStarted || !unit || !unit->readyToFight()) return;
    AnimalBodyBehaviour& body = AnimalBodyBehaviour::Of(*unit);
    const float now = engine::Time::time();

    // The target's position is taken only here; in between the unit runs to where
    // the target stood.
    if (now > _updateTime) {
        // The next search comes about 1.85 to 2.15 s later, which spreads the units' searches over
        // different frames.
        _updateTime = now + 2 + engine::Random::Range(-0.15f, 0.15f);
        _target = body.GetAliveAnimalInRange();
        if (AnimalBody* chased = target())
            body.MoveTo(chased->transform()->position(), false);
        else if (body.walking() && !body.isMovingWithPriority())
            body.StopMoving(false);
    }

    if (now > nextAttackThinkTime) {
        nextAttackThinkTime = now + engine::Random::Range(0.14f, 0.15f);
        AnimalBody* contact = unit->enemyInContact.get();
        // The order of the tests matters: Attack is tried first, and only its failure leads to the
        // roll, which side-steps about four times in five.
        if (contact && contact->isAlive() && !body.Attack() && engine::Random::Range(0, 100) >= 21)
            body.JinkLeft();
    }
}

// The lookup asks for the base type, so a unit with another kind of controller keeps it.
AnimalController& AIAnimalController::GiveBattleAI(AnimalBody& unit) {
    if (AnimalController* existing = unit.GetComponent<AnimalController>()) return *existing;
    return *unit.gameObject()->AddComponent<AIAnimalController>();
}

namespace {
class StandardBattleAI : public BattleAI {
  public:
    void GiveBattleAI(AnimalBody& unit) override { AIAnimalController::GiveBattleAI(unit); }
};
}  // namespace

BattleAI& BattleAI::Standard() {
    static StandardBattleAI ai;
    return ai;
}

void AIAnimalController::GiveBattleAIToAll() {
    // A copy: adding components must not disturb the walk over the list.
    const std::vector<AnimalBody*> units = UnitServices::Get().AliveAnimals();
    for (AnimalBody* unit : units)
        if (unit && unit->alive()) GiveBattleAI(*unit);
}

}  // namespace zarnoth
