#include "battle/AnimalBodyBehaviour.h"

#include <cmath>
#include <limits>
#include <string>

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/AnimationManager.h"
#include "battle/BattleRun.h"
#include "battle/UnitServices.h"
#include "battle/UnitShape.h"
#include "core/ContextState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "persistence/GameModeManager.h"

namespace zarnoth {

using engine::Quaternion;
using engine::Vector3;

namespace {

float Now() {
    return engine::Time::time();
}

// A copy of the hit effect at `point`, gone after half a second.
void SpawnHitEffect(Vector3 point) {
    const engine::Template* effect = UnitServices::Get().HitEffect();
    if (!effect || !effect->root()) return;
    if (engine::GameObject* copy = engine::Instantiate(*effect, point, Quaternion::identity()))
        engine::Destroy(copy, 0.5f);
}

}  // namespace

AnimalBodyBehaviour& AnimalBodyBehaviour::Of(AnimalBody& unit) {
    if (engine::Behaviour* known = unit.behaviourComponent.get(); known && known->alive())
        return static_cast<AnimalBodyBehaviour&>(*known);
    AnimalBodyBehaviour* behaviour = unit.GetComponent<AnimalBodyBehaviour>();
    if (!behaviour) behaviour = unit.gameObject()->AddComponent<AnimalBodyBehaviour>();
    behaviour->unit_ = &unit;
    unit.behaviourComponent = behaviour;
    return *behaviour;
}

void AnimalBodyBehaviour::Awake() {
    if (!unit_) unit_ = GetComponent<AnimalBody>();
}

// --- properties ---

bool AnimalBodyBehaviour::isAttacking() const {
    return Now() < delyTime;
}

bool AnimalBodyBehaviour::isSliding() const {
    return Now() < jinkEndTime;
}

void AnimalBodyBehaviour::walking(bool value) {
    if (value != walkingFlag && !isAttacking()) FadeBody(value, 0.3f);
    walkingFlag = value;
}

void AnimalBodyBehaviour::FadeBody(bool toWalk, float time) {
    if (!unit_) return;
    if (AnimationManager* driver = unit_->animationManager.get())
        driver->FadeAnimaion(toWalk ? unit_->anim_walk : unit_->anim_idle, time);
}

// --- orders ---

void AnimalBodyBehaviour::MoveTo(Vector3 destination, bool priority) {
    if (isMovingWithPriority() && !priority) return;
    hasMoveTarget = true;
    moveWithPriority = priority;
    _num = 0;
    pos = destination;
    FadeBody(true, 0.3f);
}

void AnimalBodyBehaviour::StopMoving(bool priority) {
    if (isMovingWithPriority() && !priority) return;
    _num = 0;
    hasMoveTarget = false;
    moveWithPriority = false;
    walking(false);
}

// The unit's own frame: hold the ground height, then run to the destination.
void AnimalBodyBehaviour::Update() {
    AnimalBody* unit = unit_.get();
    if (!unit || GameModeManager::timeStopped() || unit->LifeState != LifeStateType::animated ||
        !unit->isAlive())
        return;
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    if (unit->AlreadyEnable) {
        Vector3 p = t->position();
        if (std::abs(p.y - unit->posy) > 0.05f) {
            p.y = engine::Mathf::Lerp(p.y, unit->posy, dt * 15);
            t->SetPosition(p);
        }
    }
    if (!hasMoveTarget) return;
    const Vector3 here = t->position();
    const float d = Vector3::Distance(here, pos);
    Vector3 flat = pos - here;
    flat.y = 0;
    const Vector3 dir = flat.normalized();
    // Straight at the destination, or at right angles to it while detouring.
    const Quaternion wanted =
        dir.sqrMagnitude() > 0
            ? Quaternion::LookRotation(dir, Vector3::up()) *
                  Quaternion::AngleAxis(static_cast<float>(_num) * 90.0f, Vector3::up())
            : t->rotation();
    MoveStep(d >= 0.8f ? 1.0f : 0.8f, wanted);
    // What stands in front changes slowly next to a frame: a running unit looks on one
    // frame of every few, its own by its phase, so the cost is spread evenly; between
    // looks it keeps what it saw.
    if ((probeClock_++ + unit->randomb) % kFrontProbeEvery == 0) CheckFront(dir);
    if (d < 0.22f) {
        hasMoveTarget = false;
        moveWithPriority = false;
        FadeBody(false, 0.3f);
    }
}

void AnimalBodyBehaviour::MoveStep(float factor, Quaternion rotation) {
    AnimalBody* unit = unit_.get();
    if (!unit || isSliding()) return;
    const float k = BattleRun::current().fightStarted ? fightSpeedFactor : 1.0f;
    const float f = isAttacking() ? 0.0f : factor;
    const float dt = engine::Time::deltaTime();
    const float speed = static_cast<float>(unit->moveSpeed) / 40.0f * k;
    engine::Transform* t = transform();
    if (auto* rb = RunningBody())
        rb->MovePosition(rb->position() + t->forward() * dt * speed * f);
    else
        t->Translate(Vector3::forward() * (dt * speed * f / 2), engine::Space::Self);
    t->SetRotation(Quaternion::RotateTowards(t->rotation(), rotation,
                                             dt * static_cast<float>(unit->rotateSpeed) * 3.2f));
    walking(f > 0.2f);
}

// Looks just ahead of the unit, at body height. A friend (or anything else that is
// a unit but not a valid enemy) there turns the unit aside, to the side that the
// unit's own phase and period pick; an enemy there is the one in contact. Only units
// count, so the probe asks the grid of units rather than the physics world; a unit
// that cannot fight stops at whatever it meets first, so it never detours.
void AnimalBodyBehaviour::CheckFront(Vector3 dir) {
    AnimalBody* unit = unit_.get();
    if (!unit) return;
    _num = 0;
    unit->enemyInContact.reset();
    if (!unit->readyToFight()) return;
    engine::Transform* t = transform();
    // Just past the front of the unit's own body, however long it is, and from low down
    // to its own height, so a tall unit finds a short one and the reverse.
    const float ahead = std::max(0.7f, unit->FrontReach() + 0.3f);
    const Vector3 low = t->position() + t->up() * 0.6f + dir.normalized() * ahead;
    const Vector3 high = low + t->up() * std::max(0.0f, unit->TopReach() - 0.6f);
    const UnitGrid::Front front = UnitGrid::Probe(low, high, 0.5f, *unit);
    if (front.enemy) {
        unit->enemyInContact = front.enemy;
    } else if (front.blocked) {
        const int phase =
            unit->randomb + static_cast<int>(Now() / static_cast<float>(unit->randoma));
        _num = phase % 2 != 0 ? -1 : 1;
    }
}

engine::Rigidbody* AnimalBodyBehaviour::RunningBody() {
    engine::Rigidbody* rb = runningBody_.get();
    if (!rb || !rb->alive()) {
        rb = GetComponent<engine::Rigidbody>();
        runningBody_ = rb;
    }
    return rb;
}

AnimalBody* AnimalBodyBehaviour::GetAliveAnimalInRange() const {
    AnimalBody* unit = unit_.get();
    if (!unit) return nullptr;
    const Vector3 here = unit->transform()->position();
    AnimalBody* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (AnimalBody* candidate : UnitServices::Get().AliveAnimals()) {
        if (!candidate || !candidate->alive() || !candidate->IsReadyFight(*unit)) continue;
        const float d = Vector3::Distance(here, candidate->transform()->position());
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

// --- attack ---

bool AnimalBodyBehaviour::isCanAttack() const {
    return unit_ && !isAttacking() && unit_->readyToFight();
}

bool AnimalBodyBehaviour::isTargetCanBeAttacked(const AnimalBody* target) const {
    return unit_ && target && target->alive() && target->IsReadyFight(*unit_);
}

bool AnimalBodyBehaviour::Attack() {
    if (!isCanAttack()) return false;
    StopMoving(false);
    const float t = GetAttackAnimTime();
    StartCoroutine(AttackRoutine(t));
    return true;
}

float AnimalBodyBehaviour::GetAttackAnimTime() {
    AnimalBody* unit = unit_.get();
    if (!unit || !unit->anim_attack || isAttacking() || isSliding()) return -1;
    if (AnimationManager* driver = unit->animationManager.get())
        driver->FadeAnimaion(unit->anim_attack, 0.08f);
    const float length = unit->anim_attack->length();
    delyTime = Now() + length + 0.3f;
    if (AnimalHead* head = unit->GetSelectHead()) {
        head->FadeAtackToIdle();
        head->PlayAttackAudio();
    }
    return length;
}

// The bite lands a fifth into the attack clip; the body goes back to walking or
// standing once the clip has played.
engine::Routine AnimalBodyBehaviour::AttackRoutine(float t) {
    if (t <= 0) co_return;
    co_await engine::WaitForSeconds{0.2f * t};
    HitTest();
    co_await engine::WaitForSeconds{0.8f * t};
    FadeAnimationByState();
}

void AnimalBodyBehaviour::HitTest() {
    AnimalBody* unit = unit_.get();
    AnimalHead* head = unit ? unit->GetSelectHead() : nullptr;
    if (!head) return;
    // The bite lands where the attack clips put it, on the victims' parts at rest, as
    // the probe sees them: what the animation shows never decides a hit.
    Vector3 bite;
    if (!unit->BitePoint(bite)) bite = head->GetRealTransform()->position();
    // The bite reaches from the ground to a little over the head, so a tall head finds a
    // short victim and a short head a tall one: only the distance across the ground counts.
    const float ground = unit->transform()->position().y;
    const Vector3 up = bite + Vector3::up() * 0.6f;
    const Vector3 down{bite.x, std::min(ground, bite.y - 0.9f), bite.z};
    for (const UnitGrid::Found& found : UnitGrid::Near(up, down, head->attackRadius, nullptr)) {
        AnimalBody* victim = found.unit;
        if (!isTargetCanBeAttacked(victim)) continue;
        UnitServices::Get().ReportHit(*victim, *unit);
        const Vector3 point = head->GetRealTransform()->position();
        if (!GameModeManager::isMultiplayer()) {
            const int damage = victim->injure(*unit);
            if (damage > 0) {
                unit->AddDanmageTextList("-" + std::to_string(damage),
                                         unit->GetColorByFactionType(), 2, 28);
                SpawnHitEffect(point);
            }
        } else {
            // No damage between players: the effect only, nudged towards the viewer.
            Vector3 shown = point;
            if (engine::Camera* camera = ContextState::mainCamera())
                shown += (camera->transform()->position() - point).normalized() * 0.3f;
            SpawnHitEffect(shown);
        }
        return;
    }
}

void AnimalBodyBehaviour::FadeAnimationByState() {
    AnimalBody* unit = unit_.get();
    if (!unit || unit->LifeState != LifeStateType::animated || !unit->isAlive()) return;
    unit->EnableanimationManager(true);
    FadeBody(walkingFlag, 0.3f);
}

// --- side-step ---

void AnimalBodyBehaviour::JinkLeft() {
    if (isSliding()) return;
    if (Now() > nextJinkTime) StartCoroutine(JinkRoutine(true));
}

void AnimalBodyBehaviour::JinkRight() {
    if (isSliding()) return;
    if (Now() > nextJinkTime) StartCoroutine(JinkRoutine(false));
}

// A side-step lasts 0.3 seconds and slides the unit sideways at the end of every
// frame; the next one may start once the cool-down of its species has passed.
engine::Routine AnimalBodyBehaviour::JinkRoutine(bool left) {
    const float oldEnd = jinkEndTime;
    const float now = Now();
    jinkEndTime = now + 0.3f;
    const int rotateSpeed = unit_ ? unit_->rotateSpeed : 50;
    nextJinkTime = now + 4.0f * static_cast<float>(100 - rotateSpeed) / 100.0f;
    if (oldEnd > now) co_return;
    if (unit_ && unit_->anim_jink) {
        if (AnimationManager* driver = unit_->animationManager.get())
            driver->FadeAnimaion(unit_->anim_jink, 0.08f);
    }
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        AnimalBody* unit = unit_.get();
        if (!unit) co_return;
        if (Now() >= jinkEndTime) {
            if (unit->isAlive()) FadeBody(walkingFlag, 0.08f);
            co_return;
        }
        if (!unit->isAlive()) co_return;
        if (auto* rb = RunningBody()) {
            const Vector3 side = left ? -transform()->right() : transform()->right();
            rb->MovePosition(rb->position() + side * (engine::Time::deltaTime() * 6.5f));
        }
    }
}

}  // namespace zarnoth
