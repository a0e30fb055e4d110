// One 60 Hz step of a 100 against 100 battle in full fight (the armies in contact, the
// first dead flying and lying about), four ways:
//   BM_BattleFrame        the whole game frame: AI, probes, attacks, the physics step;
//   BM_BattlePhysicsStep  the step of the living and the dead: the crowd's pass that keeps
//                         the living apart, then the physics step, every unit driven by a
//                         next-position move towards the enemy's centre at its run speed;
//   BM_CrowdSeparate      the crowd's pass alone;
//   BM_BareBulletStep     the same bodies, shapes, joints and moves written directly
//                         against Bullet, the units colliding with each other there as
//                         rigid boxes (the units kept off the ground they glide on).
// The second against the fourth is the crowd's own step against rigid contacts in bare
// Bullet; the first over the second is what the game adds on top.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "battle/AIAnimalController.h"
#include "battle/AnimalBody.h"
#include "battle/SpeciesTemplates.h"
#include "battle/SpeciesUnits.h"
#include "battle/UnitCrowd.h"
#include "battle/UnitServices.h"
#include "catalogue/SpeciesCatalogue.h"
#include "context/CTools.h"
#include "context/ContextUnitServices.h"
#include "context/GameBoot.h"
#include "core/ContentPaths.h"
#include "core/EventManager.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "session/GameSession.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using zarnoth::AnimalBody;
using zarnoth::animalName;
using zarnoth::factionType;

// Battle also sets this as the engine's fixed step, so a game frame and a step of the bare Bullet
// world cover the same simulated time.
constexpr float kDt = 1.0f / 60.0f;
// Placed ten to a row, so each army stands ten rows deep.
constexpr int kPerSide = 100;
// Game seconds from the start until the armies are locked in the fight.
constexpr float kWarmUp = 4.0f;

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
// Both quaternion types take x, y, z, w in that order, so the components pass straight across.
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// A battle of two armies of mixed species facing each other on open ground, fought
// until they are in contact.
class Battle {
  public:
    // Sets up the game, places the armies and fights until kWarmUp. All of it runs inside
    // whichever benchmark first calls TheBattle, before that benchmark's timed loop.
    Battle() {
        session.Bind(eng);
        // The units' list and flags as the game context answers them.
        zarnoth::UnitServices::Provide(&zarnoth::ContextUnitServices::Instance());
        engine::Log::SetLevel(engine::LogLevel::Off);
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(1);
        engine::Time::SetFixedDeltaTime(kDt);
        world = engine::physics::Install(eng);
        zarnoth::ConfigurePhysics();
        // With posing off, Animation::Sample returns before it reads a curve, so sampling adds
        // next to nothing to the frames.
        engine::animation::Install(eng)->SetPosing(false);
        eng.SetGuiPass(false);
        engine::GameObject::Create("events")->AddComponent<zarnoth::EventManager>();
        zarnoth::BuildSpeciesTemplates(
            zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json"));
        // BareScene recognises the ground by this name, so the two strings must stay equal.
        engine::GameObject* ground = engine::GameObject::Create("ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the units
        // are placed at.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
        const animalName ally[] = {animalName::fox, animalName::deer};
        const animalName allyHead[] = {animalName::wolf, animalName::crow};
        const animalName enemy[] = {animalName::boar, animalName::goat};
        const animalName enemyHead[] = {animalName::snake, animalName::goose};
        for (int i = 0; i < kPerSide; ++i) {
            // Columns 0 to 9 give x from -7.2 to 7.2. Rows 0 to 9 give z from 1.5 to 15.9, so the
            // two front rows start 3 apart.
            const float x = (static_cast<float>(i % 10) - 4.5f) * 1.6f;
            const float z = 1.5f + static_cast<float>(i / 10) * 1.6f;
            // The allies take the mirrored z and yaw 0, the enemies yaw 180, so the armies face
            // each other. Odd and even i alternate the two species pairs of a side.
            Place(ally[i % 2], allyHead[i % 2], factionType::ally, {x, 0, -z}, 0);
            Place(enemy[i % 2], enemyHead[i % 2], factionType::enemy, {x, 0, z}, 180);
        }
        eng.Frame(kDt);
        zarnoth::AIAnimalController::GiveBattleAIToAll();
        zarnoth::CTools::battle().fightStarted = true;
        while (engine::Time::time() < kWarmUp) eng.Frame(kDt);
    }
    // Both are reached through static accessors and are not members, so they are reset by hand.
    // This body runs before the engine and the session are destroyed.
    ~Battle() {
        zarnoth::CTools::battle().fightStarted = false;
        zarnoth::SpeciesUnits::rows().animals.clear();
    }

    void Frame() { eng.Frame(kDt); }

    // Where a living unit runs to: the centre of the other side.
    Vector3 EnemyCentre(factionType side) const {
        Vector3 sum;
        int n = 0;
        for (AnimalBody* unit : zarnoth::UnitServices::Get().AliveAnimals())
            if (unit->isAlive() && unit->faction != side) {
                sum += unit->transform()->position();
                ++n;
            }
        // With nobody left on the other side the answer is the origin, which avoids a division by
        // zero.
        return n ? sum / static_cast<float>(n) : Vector3{};
    }

    // Declared before the engine, so it is destroyed after it and outlives the engine's objects.
    zarnoth::GameSession session;
    engine::Engine eng;
    engine::PhysicsWorld* world = nullptr;

  private:
    // When no unit can be made the slot stays empty, so a side may hold fewer than kPerSide units.
    static void Place(animalName body, animalName head, factionType side, Vector3 at, float yaw) {
        engine::GameObject* go =
            zarnoth::SpeciesUnits::MegerAnimal(static_cast<int>(body), static_cast<int>(head));
        if (!go) return;
        go->GetComponent<AnimalBody>()->Setfaction(side);
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    }
};

// One battle serves all the benchmarks, built on the first call. Its state carries over: in the
// registered order BM_BattleFrame fights on for 300 frames, or 5 game seconds, and the later
// benchmarks start from there. Running a filtered subset therefore measures a different moment of
// the fight.
Battle& TheBattle() {
    static Battle battle;
    return battle;
}

// The run moves of one step: each living unit towards the other side's centre.
struct Drive {
    // Velocities in units per second. The Rigidbody pointers are not owned, so a Drive must not
    // outlast the units it was made from.
    std::vector<std::pair<engine::Rigidbody*, Vector3>> moves;
    static Drive Of(Battle& b) {
        Drive d;
        // EnemyCentre takes the side that asks, so passing enemy yields the centre of the allies.
        const Vector3 allies = b.EnemyCentre(factionType::enemy);
        const Vector3 enemies = b.EnemyCentre(factionType::ally);
        for (AnimalBody* unit : zarnoth::UnitServices::Get().AliveAnimals()) {
            auto* rb = unit->GetComponent<engine::Rigidbody>();
            if (!unit->isAlive() || !rb) continue;
            const Vector3 goal = unit->faction == factionType::ally ? enemies : allies;
            Vector3 dir = goal - rb->position();
            // Flattened before normalising, so the whole speed goes into the horizontal run.
            dir.y = 0;
            // A moveSpeed of 40 gives 2 units per second, and 60 gives 3.
            const float speed = static_cast<float>(unit->moveSpeed) / 40.0f * 2.0f;
            d.moves.emplace_back(rb, dir.normalized() * speed);
        }
        return d;
    }
};

void BM_BattleFrame(benchmark::State& state) {
    Battle& b = TheBattle();
    for (auto _ : state) b.Frame();
    state.counters["bodies"] =
        static_cast<double>(engine::FindObjectsOfType<engine::Rigidbody>().size());
}
// The fixed count also fixes how far the shared battle has moved on when the next benchmark
// starts.
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The battle's bodies rebuilt directly in Bullet, as they stand now.
class BareScene {
  public:
    // Takes a snapshot: static objects first, then bodies with their shapes, then joints, which
    // need both bodies to exist, and last the run velocities. Nothing is written back, so stepping
    // this scene leaves the battle as it was.
    explicit BareScene(Battle& b)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounding boxes of active objects only.
        world_.setForceUpdateAllAabbs(false);
        // The solver as the game sets it (ConfigurePhysics).
        world_.getSolverInfo().m_numIterations = 5;
        std::map<const engine::Rigidbody*, btRigidBody*> bodies;
        // Bullet gives a body a single shape, so colliders are gathered by body first and joined
        // into one compound below.
        std::map<const engine::Rigidbody*, std::vector<engine::Collider*>> owned;
        for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
            if (!c->enabled()) continue;
            if (engine::Rigidbody* rb = c->attachedRigidbody()) {
                owned[rb].push_back(c);
                continue;
            }
            // Static: the ground (kept off the gliding units) and the corpses laid to rest
            // (which meet nothing).
            btCollisionShape* shape = ShapeOf(*c);
            if (!shape) continue;
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape);
            object->setWorldTransform(PoseOf(*c));
            const bool ground = c->gameObject()->name() == "ground";
            // AllFilter has every bit set, so each XOR clears one bit. Bullet pairs two objects
            // only when each one's group is in the other's mask, so mask 0 keeps a corpse out of
            // every pair.
            world_.addCollisionObject(object.get(), ground ? kGround : kNothing,
                                      ground ? kAll ^ kUnits ^ kGround : 0);
            // A sleeping object's bounding box is not refreshed in each step, since forced updates
            // are off.
            object->setActivationState(ISLAND_SLEEPING);
            objects_.push_back(std::move(object));
        }
        for (auto& [rb, colliders] : owned) {
            // An AnimalBody on the same object marks a living unit's body; any other body goes in
            // as a bone.
            const bool unit = rb->gameObject()->GetComponent<AnimalBody>() != nullptr;
            // The compound builds its own tree of child boxes only above 8 children. It does not
            // own the children: shapes_ holds them and the compound alike.
            auto* compound = new btCompoundShape(colliders.size() > 8);
            shapes_.emplace_back(compound);
            // Child shapes are stored relative to the body, so this takes the colliders' world
            // poses into the body's frame.
            const btTransform inverse =
                btTransform(Bt(rb->rotation()), Bt(rb->position())).inverse();
            for (engine::Collider* c : colliders)
                if (btCollisionShape* s = ShapeOf(*c))
                    compound->addChildShape(inverse * PoseOf(*c), s);
            btCollisionShape* shape = compound;
            // A lone collider on the body's own object needs no compound: its shape is used
            // directly, and the collider's offset moves into the body's pose below. An unscaled,
            // unrotated body at (2, 0, 3) with its box centred at (0, 0.5, 0) gets a pose at (2,
            // 0.5, 3).
            if (colliders.size() == 1 && colliders[0]->gameObject() == rb->gameObject()) {
                shape = compound->getChildShape(0);
            }
            btVector3 inertia(0, 0, 0);
            // Kinematic bodies go in with mass 0, which Bullet treats as static, and need no
            // inertia.
            if (!rb->isKinematic()) shape->calculateLocalInertia(rb->mass(), inertia);
            btTransform pose(Bt(rb->rotation()), Bt(rb->position()));
            if (shape != compound) pose = pose * compound->getChildTransform(0);
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                rb->isKinematic() ? 0 : rb->mass(), nullptr, shape, inertia));
            // No motion state is passed in, so the pose has to be set here.
            body->setWorldTransform(pose);
            body->setLinearVelocity(Bt(rb->velocity()));
            body->setAngularVelocity(Bt(rb->angularVelocity()));
            if (unit) {
                // Units slide in the horizontal plane: contacts can neither lift, drop nor turn
                // them.
                body->setLinearFactor(btVector3(1, 0, 1));
                body->setAngularFactor(btVector3(0, 0, 0));
                body->setGravity(btVector3(0, 0, 0));
                // Must be set before addRigidBody, which otherwise gives the body the world's
                // gravity again.
                body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            }
            world_.addRigidBody(body.get(), unit ? kUnits : kBones, unit ? kAll ^ kGround : kAll);
            if (unit) units_.push_back({body.get(), rb});
            bodies[rb] = body.get();
            rigid_.push_back(std::move(body));
        }
        for (engine::HingeJoint* j : engine::FindObjectsOfType<engine::HingeJoint>()) {
            auto* a = j->GetComponent<engine::Rigidbody>();
            if (!a || !bodies.count(a)) continue;
            btRigidBody* ba = bodies[a];
            // Without a built partner the hinge is fixed to the world at the anchor.
            btRigidBody* bb = j->connectedBody() && bodies.count(j->connectedBody())
                                  ? bodies[j->connectedBody()]
                                  : nullptr;
            // The anchor and axis go to world space and then into each Bullet body's frame. The
            // Bullet poses are used, not the engine's, because a lone collider's offset may have
            // shifted them.
            const Vector3 anchor = j->transform()->TransformPoint(j->anchor());
            const Vector3 axis = j->transform()->TransformDirection(j->axis()).normalized();
            const btVector3 pa = ba->getWorldTransform().inverse() * Bt(anchor);
            // The transpose of a rotation matrix is its inverse, which is enough for a direction.
            const btVector3 axisA = ba->getWorldTransform().getBasis().transpose() * Bt(axis);
            std::unique_ptr<btHingeConstraint> hinge;
            if (bb) {
                const btVector3 pb = bb->getWorldTransform().inverse() * Bt(anchor);
                const btVector3 axisB = bb->getWorldTransform().getBasis().transpose() * Bt(axis);
                hinge = std::make_unique<btHingeConstraint>(*ba, *bb, pa, pb, axisA, axisB);
            } else {
                hinge = std::make_unique<btHingeConstraint>(*ba, pa, axisA);
            }
            // The limits come in degrees and Bullet wants radians: 90 becomes about 1.5708.
            hinge->setLimit(j->limits().min * 0.0174533f, j->limits().max * 0.0174533f, 0.9f, 0.3f);
            // True stops the two linked bodies from colliding with each other.
            world_.addConstraint(hinge.get(), true);
            joints_.push_back(std::move(hinge));
        }
        const Drive drive = Drive::Of(b);
        // Matches moves to units by their engine body. A unit with no move keeps velocity zero and
        // is held still.
        for (const auto& [rb, v] : drive.moves)
            for (Unit& u : units_)
                if (u.source == rb) u.velocity = Bt(v);
    }
    // The containers are declared after world_ and so die before it; without these removals the
    // world would be left with dangling pointers. Constraints go first, as they refer to the
    // bodies.
    ~BareScene() {
        for (auto& j : joints_) world_.removeConstraint(j.get());
        for (auto& body : rigid_) world_.removeRigidBody(body.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        // Contacts change the velocity in each step, so the run speed is set afresh, and activate
        // keeps Bullet from putting the unit to sleep.
        for (Unit& u : units_) {
            u.body->setLinearVelocity(u.velocity);
            u.body->activate();
        }
        // With 0 substeps Bullet takes exactly one step of the length given, with no time carried
        // over.
        world_.stepSimulation(kDt, 0, kDt);
    }
    int bodies() const { return static_cast<int>(rigid_.size()); }

  private:
    // Each group is a bit of its own, which the masks in the constructor rely on.
    static constexpr int kUnits = btBroadphaseProxy::CharacterFilter;
    static constexpr int kBones = btBroadphaseProxy::DefaultFilter;
    static constexpr int kGround = btBroadphaseProxy::StaticFilter;
    static constexpr int kNothing = btBroadphaseProxy::SensorTrigger;
    static constexpr int kAll = btBroadphaseProxy::AllFilter;
    struct Unit {
        btRigidBody* body;
        const engine::Rigidbody* source;
        btVector3 velocity{0, 0, 0};
    };

    // The centre goes through TransformPoint, so the object's scale moves it as well.
    btTransform PoseOf(const engine::Collider& c) {
        const engine::Transform* t = c.transform();
        Vector3 centre;
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) centre = box->center();
        if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c))
            centre = sphere->center();
        if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c))
            centre = capsule->center();
        return btTransform(Bt(t->rotation()), Bt(t->TransformPoint(centre)));
    }
    // Bakes the world scale into the dimensions, since the body poses carry none. The result
    // belongs to shapes_, and is null for a collider that is not a box, sphere or capsule.
    btCollisionShape* ShapeOf(const engine::Collider& c) {
        const Vector3 s = c.transform()->lossyScale();
        // A mirrored object has a negative scale, which must not give negative sizes.
        const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        btCollisionShape* shape = nullptr;
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
            const Vector3 size = box->size();
            // Bullet takes half extents: the 400 by 1 by 400 ground becomes (200, 0.5, 200).
            shape = new btBoxShape(btVector3(size.x * a.x, size.y * a.y, size.z * a.z) * 0.5f);
        } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 1) gives 1.
            shape = new btSphereShape(sphere->radius() * std::max({a.x, a.y, a.z}));
        } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
            const int axis = capsule->direction();
            const float along = axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
            const float across = axis == 0 ? std::max(a.y, a.z)
                                           : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
            const float r = std::max(capsule->radius() * across, 1e-4f);
            // Bullet's capsule height leaves out the round caps: height 2 with radius 0.5 gives 1.
            // A capsule shorter than its own diameter is held at 0.
            const float h = std::max(capsule->height() * along - 2 * r, 0.0f);
            if (axis == 0)
                shape = new btCapsuleShapeX(r, h);
            else if (axis == 1)
                shape = new btCapsuleShape(r, h);
            else
                shape = new btCapsuleShapeZ(r, h);
        }
        if (shape) shapes_.emplace_back(shape);
        return shape;
    }

    // The order matters: each of these is built from the ones above it, and the world must come
    // last.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btRigidBody>> rigid_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    std::vector<Unit> units_;
};

void BM_BareBulletStep(benchmark::State& state) {
    BareScene scene(TheBattle());
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = scene.bodies();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMillisecond)->Iterations(300);

// The moves are worked out once, outside the timed loop. No game frame runs here, but the units do
// move, so the shared battle is changed for whatever runs next.
void BM_BattlePhysicsStep(benchmark::State& state) {
    Battle& b = TheBattle();
    const Drive drive = Drive::Of(b);
    for (auto _ : state) {
        // The target is a position, so velocity is scaled by the step: 3 units per second asks for
        // 0.05 further on.
        for (const auto& [rb, v] : drive.moves) rb->MovePosition(rb->position() + v * kDt);
        zarnoth::UnitCrowd::Separate();
        b.world->OnFixedStep(kDt);
    }
}
BENCHMARK(BM_BattlePhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CrowdSeparate(benchmark::State& state) {
    Battle& b = TheBattle();
    const Drive drive = Drive::Of(b);
    for (auto _ : state) {
        // The moves and the physics step run untimed, so that each timed pass meets units that
        // have run on since the last one.
        state.PauseTiming();
        for (const auto& [rb, v] : drive.moves) rb->MovePosition(rb->position() + v * kDt);
        b.world->OnFixedStep(kDt);
        state.ResumeTiming();
        zarnoth::UnitCrowd::Separate();
    }
    // Counts the living units that had a Rigidbody when the moves were made.
    state.counters["units"] = static_cast<double>(drive.moves.size());
}
BENCHMARK(BM_CrowdSeparate)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
