#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class Scene;
struct ColliderState;
struct ShapeBuild;
}  // namespace physics_detail

// A shape in the physics world. It belongs to the nearest Rigidbody on its object or
// above it; without one it is static. Sizes follow the transform's scale. A disabled
// collider leaves the world. Colliders enabled while no physics world is installed stay
// out of it.
class Collider : public Behaviour {
  public:
    Collider();
    ~Collider() override;

    // The body this collider is part of, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Subclasses call this after changing their shape.
    void ShapeChanged();

  private:
    friend class physics_detail::Scene;
    // Fills `out` with the shape for the given world scale of the transform; leaves it
    // empty when there is nothing to collide with.
    virtual void BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const = 0;
    // Static whatever lies above it (triangle meshes).
    virtual bool staticOnly() const { return false; }

    std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace engine
