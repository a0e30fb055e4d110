// Capsule units crossing a plane towards targets, bumping into each other on the way,
// driven by next-position moves with frozen height and turning: once through
// engine/physics, once written directly against Bullet. The ratio of the two is the
// wrapper's overhead. One benchmark iteration is one 60 Hz physics step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 2.5f;
constexpr float kDrag = 3.0f;
constexpr int kWarmUpSteps = 30;

// Units on a square grid in pairs that run at each other, swap places and run back,
// so that the crowd bumps all the time at a steady density.
struct Layout {
    std::vector<Vector3> start;
    std::vector<Vector3> target;
};

Layout MakeLayout(int n) {
    Layout l;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float spacing = 1.6f;
    const float half = 0.5f * spacing * static_cast<float>(side - 1);
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % side) * spacing - half;
        const float z = static_cast<float>(i / side) * spacing - half;
        const float toward = (i % side) % 2 == 0 ? spacing : -spacing;
        l.start.push_back({x, 0, z});
        l.target.push_back({x + toward, 0, z + 0.1f * toward});
    }
    return l;
}

// Where a unit at `pos` runs next; flips its target when it arrives.
bool NextPosition(Vector3 pos, Vector3& target, Vector3& home, Vector3& next) {
    Vector3 d = target - pos;
    d.y = 0;
    if (d.magnitude() < 0.2f) {
        std::swap(target, home);
        return false;
    }
    next = pos + d.normalized() * (kSpeed * kDt);
    return true;
}

void BM_UnitsWrapper(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine eng;
    engine::PhysicsWorld* world = engine::physics::Install(eng);
    auto* ground = engine::GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});

    Layout l = MakeLayout(n);
    std::vector<engine::Rigidbody*> units;
    for (int i = 0; i < n; ++i) {
        auto* go = engine::GameObject::Create("Unit");
        go->transform()->SetPosition(l.start[static_cast<size_t>(i)]);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(70);
        rb->SetUseGravity(false);
        rb->SetDrag(kDrag);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                           engine::RigidbodyConstraints::FreezeRotation);
        units.push_back(rb);
    }
    std::vector<Vector3> home = l.start;
    auto step = [&] {
        for (size_t i = 0; i < units.size(); ++i) {
            Vector3 next;
            if (NextPosition(units[i]->position(), l.target[i], home[i], next))
                units[i]->MovePosition(next);
        }
        world->OnFixedStep(kDt);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    for (auto _ : state) step();
    state.SetItemsProcessed(state.iterations() * n);
}

// The same field written against Bullet alone: the ground is kept out of the units'
// collision groups, moves set the velocity for one step and restore it afterwards.
void BM_UnitsBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape groundShape(btVector3(200, 0.5f, 200));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    const int unitGroup = btBroadphaseProxy::CharacterFilter;
    btCapsuleShape capsule(0.5f, 1.0f);
    btVector3 inertia(0, 0, 0);
    capsule.calculateLocalInertia(70, inertia);
    Layout l = MakeLayout(n);
    std::vector<std::unique_ptr<btRigidBody>> units;
    for (int i = 0; i < n; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(70, nullptr, &capsule, inertia);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        const Vector3 p = l.start[static_cast<size_t>(i)];
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 1, p.z)));
        body->setLinearFactor(btVector3(1, 0, 1));
        body->setAngularFactor(btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), unitGroup, unitGroup);
        body->setGravity(btVector3(0, 0, 0));
        units.push_back(std::move(body));
    }
    std::vector<Vector3> home = l.start;
    std::vector<btVector3> saved(units.size());
    std::vector<char> moving(units.size());
    auto step = [&] {
        for (size_t i = 0; i < units.size(); ++i) {
            btRigidBody& b = *units[i];
            const btVector3& o = b.getWorldTransform().getOrigin();
            const Vector3 pos{o.x(), o.y() - 1, o.z()};
            Vector3 next;
            moving[i] = NextPosition(pos, l.target[i], home[i], next);
            saved[i] = b.getLinearVelocity();
            if (moving[i]) {
                const Vector3 v = (next - pos) / kDt;
                b.setLinearVelocity(btVector3(v.x, 0, v.z));
            } else {
                b.setLinearVelocity(saved[i] * (1.0f / (1.0f + kDrag * kDt)));
            }
        }
        world.stepSimulation(kDt, 0, kDt);
        for (size_t i = 0; i < units.size(); ++i)
            if (moving[i]) units[i]->setLinearVelocity(saved[i]);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    for (auto _ : state) step();
    state.SetItemsProcessed(state.iterations() * n);
    for (auto& body : units) world.removeRigidBody(body.get());
    world.removeCollisionObject(&ground);
}

}  // namespace

// Both sides of a comparison run the same number of steps from the same start.
void Cases(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
    for (int n : {100, 500, 2000}) b->Args({n});
    b->Iterations(600);
}

BENCHMARK(BM_UnitsWrapper)->Apply(Cases);
BENCHMARK(BM_UnitsBullet)->Apply(Cases);

BENCHMARK_MAIN();
