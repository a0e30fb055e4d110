/*
 * Holds the center and size of a box and turns them into a Bullet box shape when asked. Setters
 * store the value and then report the change through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "States.h"

namespace engine {

namespace {
// Bullet keeps a margin inside each box; a thin box gets a thinner one.
constexpr float kMargin = 0.04f;
// A size of 0 is raised to this half extent, so a flat box still has a volume.
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    ShapeChanged();
}

void BoxCollider::CopyAuthored(const Component& source) {
    if (const auto* other = dynamic_cast<const BoxCollider*>(&source)) {
        center_ = other->center_;
        SetSize(other->size_);
    }
}

void BoxCollider::BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const {
    Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    half = {std::max(std::fabs(half.x), kMinHalfExtent),
            std::max(std::fabs(half.y), kMinHalfExtent),
            std::max(std::fabs(half.z), kMinHalfExtent)};
    // A NaN survives the std::max above, so it is caught here and no shape is set.
    if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(half.z)) return;
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // Half extents of 1, 1 and 0.02 give a margin of 0.01 instead of 0.04.
    box->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
    out.center = center_;
    out.volume = 8 * half.x * half.y * half.z;
}

}  // namespace engine
