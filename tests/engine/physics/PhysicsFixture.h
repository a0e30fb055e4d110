#pragma once

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// A fresh engine with the physics world installed, and builders for the usual props.
class PhysicsTest : public testing_support::EngineTest {
  protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override;
    // Steps the world directly, `n` steps of `dt`.
    void Simulate(int n, float dt = kStep);

    // A static box whose top face is at y = 0.
    engine::GameObject* Ground(float halfWidth = 50);
    engine::GameObject* StaticBox(engine::Vector3 position, engine::Vector3 size,
                                  const char* name = "Wall");
    engine::Rigidbody* DynamicBox(engine::Vector3 position, engine::Vector3 size,
                                  const char* name = "Box");
    engine::Rigidbody* DynamicSphere(engine::Vector3 position, float radius,
                                     const char* name = "Ball");
    // A unit as the battle runs it: upright capsule, no gravity, height and turning
    // frozen, drag 3.
    engine::Rigidbody* Unit(engine::Vector3 position, const char* name = "Unit");

    engine::PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
