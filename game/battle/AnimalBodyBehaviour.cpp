#include "battle/AnimalBodyBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/AnimationManager.h"
#include "battle/AttackReach.h"
#include "battle/BattleGround.h"
#include "battle/BattleRun.h"
#include "battle/UnitServices.h"
#include "battle/UnitShape.h"
#include "core/ContextState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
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

// A copy of `effect` at `point` turned by `rotation`, gone after `seconds`.
void SpawnEffect(const engine::Template* effect, Vector3 point, Quaternion rotation,
                 float seconds) {
    if (!effect || !effect->root()) return;
    if (engine::GameObject* copy = engine::Instantiate(*effect, point, rotation))
        engine::Destroy(copy, seconds);
}

void SpawnHitEffect(Vector3 point) {
    SpawnEffect(UnitServices::Get().HitEffect(), point, Quaternion::identity(), 0.5f);
}

// Whether something that is no unit (a wall, a rock, a hill) stands between `from` and the
// unit `victim`: a breath and a charge do not pass through it.
bool Walled(Vector3 from, const AnimalBody& victim) {
    Vector3 to = victim.transform()->position();
    to.y = from.y;
    const Vector3 d = to - from;
    const float distance = d.magnitude();
    if (distance < 1e-4f) return false;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, d / distance, distance)) {
        const engine::Collider* c = hit.collider;
        if (!c) continue;
        const engine::Transform* root = c->transform()->root();
        if (root->gameObject()->GetComponent<AnimalBody>()) continue;
        return true;
    }
    return false;
}

// How high over the ground under its feet a unit runs on a hill, so its running shape
// never presses into the slope.
constexpr float kStandingClearance = 0.05f;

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
    if (BattleRun& run = BattleRun::current(); run.fightStarted) {
        if (BattleRun::SideTally* tally = run.TallyOf(unit->faction)) tally->unitSeconds += dt;
    }
    const BattleGround& ground = BattleGround::current();
    const float footprint = GroundFootprint(*unit);
    if (unit->AlreadyEnable) {
        Vector3 p = t->position();
        if (!ground.empty()) {
            // Out of the rocks and walls, and at the height of the ground under its feet.
            const Vector3 out = ground.PushOut(p, footprint);
            if (out.x != p.x || out.z != p.z) {
                p = out;
                t->SetPosition(p);
            }
            unit->posy = ground.StandingHeight(p.x, p.z, footprint) +
                         (ground.hills.empty() ? 0.0f : kStandingClearance);
        }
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
    // Straight at the destination, or at right angles to it while detouring, and round
    // the rocks and walls on the way.
    Quaternion wanted = t->rotation();
    if (dir.sqrMagnitude() > 0) {
        wanted = Quaternion::LookRotation(dir, Vector3::up()) *
                 Quaternion::AngleAxis(static_cast<float>(_num) * 90.0f, Vector3::up());
        if (!ground.obstacles.empty())
            wanted = Quaternion::LookRotation(
                ground.Steer(here, wanted * Vector3::forward(), footprint, pos), Vector3::up());
    }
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
    engine::Transform* t = transform();
    const BattleGround& ground = BattleGround::current();
    const float terrain = ground.empty() ? 1.0f : ground.SpeedFactor(t->position(), t->forward());
    const float speed = static_cast<float>(unit->moveSpeed) / 40.0f * k * terrain;
    if (auto* rb = RunningBody())
        MoveBody(*rb, t->forward() * dt * speed * f);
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
    const AnimalHead* head = unit_->GetSelectHead();
    if (t > 0 && head) {
        if (BattleRun::SideTally* tally = BattleRun::current().TallyOf(unit_->faction))
            ++tally->attacks;
        StartCoroutine(AttackRoutine(head->moves.windUp, head->moves.recovery));
    }
    return true;
}

float AnimalBodyBehaviour::GetAttackAnimTime() {
    AnimalBody* unit = unit_.get();
    AnimalHead* head = unit ? unit->GetSelectHead() : nullptr;
    if (!unit || !head || !unit->anim_attack || isAttacking() || isSliding()) return -1;
    // The unit strikes at its head's pace; the body's clip is played to land its own
    // blow at the head's wind-up.
    const SpeciesMoves& moves = head->moves;
    if (AnimationManager* driver = unit->animationManager.get()) {
        driver->FadeAnimaion(unit->anim_attack, 0.08f);
        if (engine::AnimationState* state = driver->anim()->GetState(unit->anim_attack->name()))
            state->SetSpeed(std::clamp(unit->moves.windUp / moves.windUp, 0.25f, 4.0f));
    }
    delyTime = Now() + moves.attackInterval;
    head->FadeAtackToIdle();
    head->PlayAttackAudio();
    // The flames pour out of the mouth from just before the blow, along the cone.
    if (moves.family == AttackFamily::breath)
        StartCoroutine(ShowBreath(moves.windUp, moves.recovery));
    return moves.attackLength();
}

engine::Routine AnimalBodyBehaviour::ShowBreath(float windUp, float recovery) {
    co_await engine::WaitForSeconds{0.6f * windUp};
    AnimalBody* unit = unit_.get();
    if (!unit || !unit->isAlive()) co_return;
    Vector3 mouth;
    if (!unit->BitePoint(mouth)) co_return;
    Striker striker;
    striker.position = transform()->position();
    striker.rotation = transform()->rotation();
    striker.bite = mouth;
    striker.scale = unit->scale;
    const Quaternion along = Quaternion::FromToRotation(Vector3::up(), BreathAxis(striker));
    SpawnEffect(UnitServices::Get().BreathEffect(), mouth, along, 0.4f * windUp + recovery);
}

// The blow lands at the head's wind-up; the body goes back to walking or standing once
// the recovery has played.
engine::Routine AnimalBodyBehaviour::AttackRoutine(float windUp, float recovery) {
    const AnimalHead* head = unit_ ? unit_->GetSelectHead() : nullptr;
    if (head && head->moves.family == AttackFamily::charge) {
        // A charger runs forward through its wind-up until it runs into an enemy (or a wall
        // or a rock stops its body, as on any move).
        const float end = Now() + windUp;
        const float speed = ChargeLunge(unit_->scale) / windUp;
        bool ranInto = false;
        while (Now() < end) {
            co_await engine::NextFrame{};
            AnimalBody* unit = unit_.get();
            if (!unit || !unit->isAlive()) co_return;
            ranInto = ranInto || RanIntoEnemy();
            if (ranInto) continue;
            if (auto* rb = RunningBody())
                MoveBody(*rb, transform()->forward() * (engine::Time::deltaTime() * speed));
        }
    } else {
        co_await engine::WaitForSeconds{windUp};
    }
    HitTest();
    co_await engine::WaitForSeconds{recovery};
    FadeAnimationByState();
}

Striker AnimalBodyBehaviour::StrikerNow() const {
    const AnimalBody* unit = unit_.get();
    const AnimalHead* head = unit->GetSelectHead();
    // The blow lands where the attack clips put the head and where the body stands, on
    // the victims' parts at rest, as the probe sees them: what the animation shows never
    // decides a hit.
    Striker striker;
    striker.family = head->moves.family;
    const engine::Transform* t = unit->transform();
    striker.position = t->position();
    striker.rotation = t->rotation();
    if (!unit->BitePoint(striker.bite)) striker.bite = head->GetRealTransform()->position();
    striker.front = unit->FrontReach();
    striker.back = unit->BackReach();
    striker.top = unit->TopReach();
    striker.attackRadius = head->attackRadius;
    striker.scale = unit->scale;
    return striker;
}

std::vector<AnimalBody*> AnimalBodyBehaviour::FindVictims() const {
    std::vector<AnimalBody*> victims;
    AnimalBody* unit = unit_.get();
    if (!unit || !unit->GetSelectHead()) return victims;
    const Striker striker = StrikerNow();
    const bool breath = striker.family == AttackFamily::breath;
    const bool farReach = breath || striker.family == AttackFamily::charge;
    // A breath and a swing take everyone in their shape, each once; any other blow the first.
    const bool everyone = breath || striker.family == AttackFamily::swing;
    std::vector<PartShape> shapes;
    const std::vector<ReachCapsule> rooms = ReachOf(striker);
    for (const ReachCapsule& room : rooms) {
        for (const UnitGrid::Found& found : UnitGrid::Near(room.a, room.b, room.radius, unit)) {
            AnimalBody* victim = found.unit;
            if (!isTargetCanBeAttacked(victim)) continue;
            if (std::find(victims.begin(), victims.end(), victim) != victims.end()) continue;
            if (breath && &room != &rooms.back()) {
                // Within the cone itself, not only the capsules laid along it.
                shapes.clear();
                victim->ShapesForQueries(shapes);
                const bool inCone = std::any_of(
                    shapes.begin(), shapes.end(),
                    [&](const PartShape& s) { return InBreath(striker, s.centre, s.reach()); });
                if (!inCone) continue;
            }
            if (farReach &&
                Walled(breath ? striker.bite : striker.position + Vector3::up() * 0.5f, *victim))
                continue;
            victims.push_back(victim);
            if (!everyone) return victims;
        }
    }
    return victims;
}

AnimalBody* AnimalBodyBehaviour::FindVictim() const {
    const std::vector<AnimalBody*> victims = FindVictims();
    return victims.empty() ? nullptr : victims.front();
}

bool AnimalBodyBehaviour::RanIntoEnemy() const {
    const ReachCapsule contact = ChargeContact(StrikerNow());
    for (const UnitGrid::Found& found :
         UnitGrid::Near(contact.a, contact.b, contact.radius, unit_.get()))
        if (isTargetCanBeAttacked(found.unit)) return true;
    return false;
}

void AnimalBodyBehaviour::HitTest() {
    for (AnimalBody* victim : FindVictims()) Hurt(*victim);
}

void AnimalBodyBehaviour::Hurt(AnimalBody& struck) {
    AnimalBody* unit = unit_.get();
    AnimalHead* head = unit->GetSelectHead();
    AnimalBody* victim = &struck;
    UnitServices::Get().ReportHit(*victim, *unit);
    const Vector3 point = head->GetRealTransform()->position();
    if (GameModeManager::isMultiplayer()) {
        // No damage between players: the effect only, nudged towards the viewer.
        Vector3 shown = point;
        if (engine::Camera* camera = ContextState::mainCamera())
            shown += (camera->transform()->position() - point).normalized() * 0.3f;
        SpawnHitEffect(shown);
        return;
    }
    const int damage = victim->injure(*unit);
    if (damage <= 0) return;
    if (BattleRun::SideTally* tally = BattleRun::current().TallyOf(unit->faction)) {
        ++tally->hits;
        tally->damage += damage;
    }
    unit->AddDanmageTextList("-" + std::to_string(damage), unit->GetColorByFactionType(), 2, 28);
    SpawnHitEffect(point);
    victim->ShowHit(static_cast<float>(damage) /
                    static_cast<float>(std::max(1, victim->GetUnitMass())));
    if (AnimalHead* victimHead = victim->GetSelectHead(); victimHead && head->hit_s)
        victimHead->PlayAudio(head->hit_s);
    // The blow pushes the victim away from the striker (a charge and a breath along the
    // striker's way), the harder and the lighter the victim the further.
    if (victim->isAlive()) {
        const AttackFamily family = head->moves.family;
        Vector3 away = family == AttackFamily::charge || family == AttackFamily::breath
                           ? transform()->forward()
                           : victim->transform()->position() - transform()->position();
        away.y = 0;
        if (away.sqrMagnitude() < 1e-6f) away = transform()->forward();
        const float distance = KnockBackDistance(family, damage, victim->GetUnitMass());
        AnimalBodyBehaviour::Of(*victim).KnockBack(away.normalized() * distance);
    }
}

void AnimalBodyBehaviour::KnockBack(Vector3 push) {
    if (push.sqrMagnitude() <= 0) return;
    // A new blow adds what is left of the last one's push to its own.
    const bool sliding = Now() < knockEnd_;
    const float left = sliding ? (knockEnd_ - Now()) / kKnockBackSeconds : 0;
    knockVelocity_ = knockVelocity_ * left + push / kKnockBackSeconds;
    knockEnd_ = Now() + kKnockBackSeconds;
    if (!sliding) StartCoroutine(KnockBackRoutine());
}

// One frame's move of the running body: the unit's own step and what a blow's push adds to
// it. A body moves once a frame (the last target set wins), so the two go together.
void AnimalBodyBehaviour::MoveBody(engine::Rigidbody& rb, Vector3 step) {
    if (Now() < knockEnd_) step += knockVelocity_ * engine::Time::deltaTime();
    movedFrame_ = engine::Time::frameCount();
    rb.MovePosition(rb.position() + step);
}

// The push of the blows plays out over a short slide while the unit still runs on its own
// body: with the unit's own step when it takes one, else on its own at the end of the frame.
engine::Routine AnimalBodyBehaviour::KnockBackRoutine() {
    while (Now() < knockEnd_) {
        co_await engine::WaitForEndOfFrame{};
        AnimalBody* unit = unit_.get();
        if (!unit || !unit->isAlive() || unit->LifeState != LifeStateType::animated) co_return;
        if (movedFrame_ == engine::Time::frameCount()) continue;
        if (auto* rb = RunningBody()) MoveBody(*rb, Vector3::zero());
    }
    knockVelocity_ = Vector3::zero();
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

// A side-step lasts as long as its species' side-step and slides the unit sideways at the end of
// every frame; the next one may start once the cool-down of its species has passed.
engine::Routine AnimalBodyBehaviour::JinkRoutine(bool left) {
    const float oldEnd = jinkEndTime;
    const float now = Now();
    jinkEndTime = now + (unit_ ? unit_->moves.sideStep : 0.3f);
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
            MoveBody(*rb, side * (engine::Time::deltaTime() * 6.5f));
        }
    }
}

}  // namespace zarnoth
