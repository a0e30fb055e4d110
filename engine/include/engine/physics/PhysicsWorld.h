#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
class Scene;
}

// The rigid-body world. Each fixed step advances it by exactly that step's length in
// one sub-step, so a shorter fixed step (slow motion) simulates less time.
//
// A step, in order: pending additions and rebuilds of bodies, colliders and joints;
// transforms moved by code (Transform::hasChanged) teleport their bodies; next-position
// moves, drag and frozen axes are applied; the simulation runs; dynamic bodies write
// their pose back to their transforms.
class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    // Layers 0..31; objects on ignored layer pairs pass through each other. A body
    // collides with the layer of its own object; a static collider with the layer of
    // its object. Queries test each collider's own layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Passes of the contact and joint solver per step (10 unless set).
    void SetSolverIterations(int iterations);

    // The current engine's world, or null when none is installed.
    static PhysicsWorld* Find();

    physics_detail::Scene& scene() { return *scene_; }

  private:
    std::unique_ptr<physics_detail::Scene> scene_;
};

namespace physics {
// Adds the physics world to `engine` (once; a second call returns the first world).
PhysicsWorld* Install(Engine& engine);
}  // namespace physics

}  // namespace engine
