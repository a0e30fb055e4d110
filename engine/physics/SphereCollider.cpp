/*
 * Keeps a sphere's centre and radius, reports changes through ShapeChanged and builds the Bullet
 * sphere from them.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "States.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void SphereCollider::CopyAuthored(const Component& source) {
    if (const auto* other = dynamic_cast<const SphereCollider*>(&source)) {
        center_ = other->center_;
        // Goes last, so its ShapeChanged call covers the new centre too.
        SetRadius(other->radius_);
    }
}

void SphereCollider::BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const {
    // The largest axis wins, keeping it round: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const float r = std::max(radius_ * s, 1e-4f);
    // An infinite radius leaves `out` untouched.
    if (!std::isfinite(r)) return;
    out.shape = std::make_unique<btSphereShape>(r);
    out.center = center_;
    out.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
