#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius grows with the largest axis of the scale.
class SphereCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void CopyAuthored(const Component& source) override;

  private:
    void BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const override;
    Vector3 center_{};
    float radius_ = 0.5f;
};

}  // namespace engine
