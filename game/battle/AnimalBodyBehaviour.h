#pragma once

#include <vector>

#include "battle/AttackReach.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody;
}

namespace zarnoth {

class AnimalBody;

// What a unit does with its body: it takes orders (a destination, with or without
// priority), runs and turns towards it, holds its ground height, detours past friends
// that block its way, notices the enemy in front of it, attacks with a timed hit test
// in front of its head, and side-steps. The AI controller, the battle camera and the
// garage give the orders; this component carries them out every frame.
//
// It sits on the unit's object next to its AnimalBody; `Of` finds or adds it.
class AnimalBodyBehaviour : public engine::Behaviour {
  public:
    // --- orders and movement state ---
    // Move destination.
    engine::Vector3 pos;
    bool hasMoveTarget = false;
    // The destination came with priority (player orders): AI orders cannot replace or
    // cancel it.
    bool moveWithPriority = false;
    bool walkingFlag = false;
    // Detour: 0 straight to the destination, -1 / +1 at 90 degrees left / right of it.
    int _num = 0;
    // End of the current attack; the unit attacks and stands while now < delyTime.
    float delyTime = 0;
    float jinkEndTime = 0;
    float nextJinkTime = 0;

    // Speed multiplier while the fight is on (1 before it starts).
    static constexpr float fightSpeedFactor = 2;

    // The behaviour of `unit`, added when it has none yet.
    static AnimalBodyBehaviour& Of(AnimalBody& unit);

    AnimalBody* body() const { return unit_.get(); }

    // --- orders ---
    void MoveTo(engine::Vector3 destination, bool priority);
    void StopMoving(bool priority);
    // One frame of running (speed factor 0..1) and turning towards `rotation`.
    void MoveStep(float factor, engine::Quaternion rotation);
    // The front probe: detour past friends, notice the enemy in contact.
    void CheckFront(engine::Vector3 dir);
    // A running unit probes its front on one frame of this many, each on its own.
    static constexpr int kFrontProbeEvery = 3;
    // The nearest valid enemy, the earliest listed on a tie; null when none.
    AnimalBody* GetAliveAnimalInRange() const;

    // --- attack and side-step ---
    bool isCanAttack() const;
    bool isTargetCanBeAttacked(const AnimalBody* target) const;
    bool Attack();
    // Starts the attack animation and returns its length, or -1 when the unit cannot.
    float GetAttackAnimTime();
    // The one the blow now starting would land on: the first valid enemy in the room of
    // the head's attack family; null when none.
    AnimalBody* FindVictim() const;
    // Everyone the blow now starting would land on: all valid enemies in the room of a
    // breath or a swing, each once; at most the first for any other family.
    std::vector<AnimalBody*> FindVictims() const;
    // Slides the unit by `push` over kKnockBackSeconds.
    void KnockBack(engine::Vector3 push);
    static constexpr float kKnockBackSeconds = 0.15f;
    void JinkLeft();
    void JinkRight();
    // The body animation back on, fading to walk or idle.
    void FadeAnimationByState();

    // --- properties ---
    bool walking() const { return walkingFlag; }
    void walking(bool value);
    bool isMoving() const { return walkingFlag; }
    bool isMovingWithPriority() const { return hasMoveTarget && moveWithPriority; }
    bool isAttacking() const;
    bool isSliding() const;

    void Awake() override;
    void Update() override;

  private:
    engine::Routine AttackRoutine(float windUp, float recovery);
    engine::Routine ShowBreath(float windUp, float recovery);
    engine::Routine KnockBackRoutine();
    void MoveBody(engine::Rigidbody& rb, engine::Vector3 step);
    engine::Routine JinkRoutine(bool left);
    // The timed hit test of an attack: hurts each victim of the blow once, flashes it,
    // pushes it back and sounds the blow.
    void HitTest();
    void Hurt(AnimalBody& victim);
    // The unit as its blow sees it now.
    Striker StrikerNow() const;
    // Whether a valid enemy stands against the front of the charging body.
    bool RanIntoEnemy() const;
    void FadeBody(bool toWalk, float time);
    // The unit's own rigid body, if it has one (kept, since it is asked every frame).
    engine::Rigidbody* RunningBody();

    engine::Ref<AnimalBody> unit_;
    engine::Ref<engine::Rigidbody> runningBody_;
    // Frames run towards a destination, for the rate of the front probe.
    int probeClock_ = 0;
    // The push of the last blows, as a velocity, until knockEnd_; the frame the body last
    // moved.
    engine::Vector3 knockVelocity_;
    float knockEnd_ = 0;
    long long movedFrame_ = -1;
};

}  // namespace zarnoth
