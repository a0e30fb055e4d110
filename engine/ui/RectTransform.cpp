/*
 * Computes UI rectangles from anchors, pivot, anchored position and size delta, all relative to
 * the direct parent's rectangle. The size is derived on demand by rect, while the position is
 * written into the Transform by ApplySelf. Setters that alter size or pivot call ApplyLayout to
 * carry the change down to child rectangles. World-space queries then pass the local corners
 * through the Transform, so they depend on that position being up to date.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return r;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The rectangle is in local space with the pivot at the origin. With anchors 0 to 1 in a parent
// 200 wide and a sizeDelta_ of -20, the width is 180; without a parent rectangle the size is just
// sizeDelta_.
Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->size() : Vector2{};
    const Vector2 span = Mul(anchorMax_ - anchorMin_, parentSize);
    const Vector2 s = span + sizeDelta_;
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::ApplySelf() {
    const RectTransform* parent = parentRect();
    Rect pr = parent ? parent->rect() : Rect{};
    const Vector2 pmin{pr.x, pr.y}, psize{pr.width, pr.height};
    const Vector2 amin = pmin + Mul(anchorMin_, psize);
    const Vector2 amax = pmin + Mul(anchorMax_, psize);
    // Measured from the parent's pivot, the origin of its local space. For a parent 200 wide with
    // pivot 0.5, pmin.x is -100; both anchors at 1 give 100, and an anchored position of -10 puts
    // the element at 90.
    const Vector2 at = amin + Mul(amax - amin, pivot_) + anchoredPosition_;
    const Vector3 old = transform()->localPosition();
    if (old.x != at.x || old.y != at.y) transform()->SetLocalPosition({at.x, at.y, old.z});
}

void RectTransform::ApplyLayout() {
    ApplySelf();
    // A child without a RectTransform ends the descent, since rectangles below it find no parent
    // rectangle and do not depend on this one.
    for (Transform* child : transform()->children())
        if (auto* r = child->gameObject()->GetComponent<RectTransform>()) r->ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    // Children depend on this rectangle's size and pivot, not on its position, so they need no new
    // layout.
    ApplySelf();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->size() : Vector2{};
    const Vector2 span = Mul(anchorMax_ - anchorMin_, parentSize);
    Vector2 d = sizeDelta_;
    // Solves rect's formula for the delta: with a span of 200, a wanted size of 150 gives -50.
    if (axis == Axis::Horizontal)
        d.x = size - span.x;
    else
        d.y = size - span.y;
    SetSizeDelta(d);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}
// Moves the lower edges and keeps offsetMax fixed. With pivot 0.5, size delta 100 and position 0,
// the offsets are -50 and 50; setting -30 makes the delta 80 and the position 10, so the upper
// offset is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 change = v - offsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += Mul(change, Vector2{1, 1} - pivot_);
    ApplyLayout();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 change = v - offsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += Mul(change, pivot_);
    ApplyLayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Transform* t = transform();
    corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
}

// The axis-aligned box around the four corners, which is larger than the element itself when it is
// rotated by an odd angle.
Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const RectTransform&>(source);
    anchorMin_ = s.anchorMin_;
    anchorMax_ = s.anchorMax_;
    pivot_ = s.pivot_;
    anchoredPosition_ = s.anchoredPosition_;
    sizeDelta_ = s.sizeDelta_;
    ApplyLayout();
}

}  // namespace engine
