/*
 * Prepares the engine for physics tests and builds their props from a GameObject, a collider and,
 * for moving props, a Rigidbody. SetUp must run before the builders and Simulate, because it
 * installs the world that Simulate steps directly.
 */
#include "PhysicsFixture.h"

namespace physics_test {

using namespace engine;

void PhysicsTest::SetUp() {
    // The base goes first: Install needs the engine to exist.
    EngineTest::SetUp();
    world = physics::Install(*engine);
}

void PhysicsTest::Simulate(int n, float dt) {
    for (int i = 0; i < n; ++i) world->OnFixedStep(dt);
}

GameObject* PhysicsTest::Ground(float halfWidth) {
    // Centre at -0.5 with height 1 puts the top at y = 0.
    return StaticBox({0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth}, "Ground");
}

GameObject* PhysicsTest::StaticBox(Vector3 position, Vector3 size, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

Rigidbody* PhysicsTest::DynamicBox(Vector3 position, Vector3 size, const char* name) {
    GameObject* go = StaticBox(position, size, name);
    return go->AddComponent<Rigidbody>();
}

Rigidbody* PhysicsTest::DynamicSphere(Vector3 position, float radius, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go->AddComponent<Rigidbody>();
}

Rigidbody* PhysicsTest::Unit(Vector3 position, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2);
    // Height 2 around a centre at 1 spans y = 0 to 2, so the object's position is at the unit's
    // feet.
    capsule->SetCenter({0, 1, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(70);
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
    rb->SetDrag(3);
    return rb;
}

}  // namespace physics_test
