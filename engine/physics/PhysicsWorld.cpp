/*
 * Puts a thin front on the physics Scene it owns: the fixed step and world-wide settings go
 * straight through to that one object, which lives as long as this system does.
 */
#include "engine/physics/PhysicsWorld.h"

#include "Scene.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<physics_detail::Scene>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) {
    scene_->Step(dt);
}

Vector3 PhysicsWorld::gravity() const {
    return scene_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    scene_->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    scene_->SetIgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return scene_->IgnoresLayerCollision(layerA, layerB);
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    scene_->SetSolverIterations(iterations);
}

// Returns null without a current engine or before Install, so callers must test the result.
PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

namespace physics {

// A repeated call hands back the system already there instead of adding a second world.
PhysicsWorld* Install(Engine& engine) {
    if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return existing;
    return engine.AddSystem<PhysicsWorld>();
}

}  // namespace physics

}  // namespace engine
