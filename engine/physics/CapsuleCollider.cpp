/*
 * Holds a capsule's center, radius, height and axis and builds the matching Bullet shape for a
 * given scale. Setters end in ShapeChanged, except when a direction is refused.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "States.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A bad axis is logged and the old one stays.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '" + gameObject()->name() + "': direction " +
                   std::to_string(axis) + " is not an axis (0 = X, 1 = Y, 2 = Z)");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::CopyAuthored(const Component& source) {
    if (const auto* other = dynamic_cast<const CapsuleCollider*>(&source)) {
        center_ = other->center_;
        radius_ = other->radius_;
        height_ = other->height_;
        SetDirection(other->direction_);
    }
}

void CapsuleCollider::BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const {
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    // Height follows the scale on the capsule's own axis, and the radius follows the larger of the
    // other two. Along Y with scale (2, 3, 1), height is multiplied by 3 and radius by 2.
    const float along = direction_ == 0 ? sx : (direction_ == 1 ? sy : sz);
    const float across = direction_ == 0 ? std::max(sy, sz)
                                         : (direction_ == 1 ? std::max(sx, sz) : std::max(sx, sy));
    const float r = std::max(radius_ * across, 1e-4f);
    // height_ includes the round caps, but Bullet wants just the straight part: height 2 with
    // radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
    const float cylinder = std::max(height_ * along - 2 * r, 0.0f);
    if (!std::isfinite(r) || !std::isfinite(cylinder)) return;
    if (direction_ == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (direction_ == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    out.center = center_;
    // A cylinder plus the two caps, which together form one sphere.
    out.volume = Mathf::PI * r * r * (cylinder + 4.0f / 3.0f * r);
}

}  // namespace engine
