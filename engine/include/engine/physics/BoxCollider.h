#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (object space, before scale) around `center`.
class BoxCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    void CopyAuthored(const Component& source) override;

  private:
    void BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const override;
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
