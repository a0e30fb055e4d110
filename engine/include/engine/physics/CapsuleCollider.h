#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along the object's X (0), Y (1) or Z (2) axis. `height` is
// the whole length, caps included; below 2 × radius the capsule is a sphere.
class CapsuleCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are refused with an error.
    void SetDirection(int axis);
    void CopyAuthored(const Component& source) override;

  private:
    void BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const override;
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
