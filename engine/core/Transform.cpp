/*
 * Keeps the transform tree and converts between local and world space. Only local position,
 * rotation and scale are authoritative; the world matrix and rotation are caches. Setters change
 * local values and mark the subtree dirty, and the next read rebuilds what it needs, going up
 * through the parents. World-space setters first convert their input to the parent's space. Code
 * that writes the local fields or the parent link directly must call MarkDirty afterwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::MarkDirty() {
    // World values and change flags of the whole subtree follow this transform. A
    // subtree marked since anything in it was last read or cleared is left as it is.
    if (subtreeMarked_) return;
    dirty_ = true;
    hasChanged_ = true;
    for (Transform* c : children_) c->MarkDirty();
    subtreeMarked_ = true;
}

// A marked transform implies a marked subtree, so the walk can stop at the first unmarked
// ancestor. Were an ancestor left marked, its next change would return early from MarkDirty and
// this world matrix would go stale.
void Transform::Unmark() const {
    for (const Transform* t = this; t && t->subtreeMarked_; t = t->parent_)
        t->subtreeMarked_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion r) {
    localRotation_ = Quaternion::Normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // Recurses up the chain, but parents that are not dirty return their cached matrix.
            world_ = parent_->localToWorldMatrix() * local;
            // Rotation is cached separately because the matrix has scale mixed into it.
            worldRotation_ = Quaternion::Normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
        Unmark();
    }
    return world_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    // The matrix is stored by columns, so the translation sits in elements 12 to 14.
    return {m.m[12], m.m[13], m.m[14]};
}

Quaternion Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies scales per axis and ignores rotations between levels, so it is only approximate when
// a rotated child sits under a non-uniform scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion r) {
    // Solves parent * local = r for the local rotation.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}

// Writes both fields directly so that the subtree is marked once.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * r);
    } else {
        localPosition_ = p;
        localRotation_ = Quaternion::Normalize(r);
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Parent chain unrolled: undo translation, rotation, then scale at each level.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    // With position (1,0,0), no rotation and scale 2, the parent-space point (5,0,0) becomes
    // (2,0,0).
    Vector3 v = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to zero has no inverse; it maps to 0 rather than to infinity.
    auto safe = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(Vector3 delta, Space space) {
    // The delta is rotated but not scaled, so its length stays in world units.
    if (space == Space::Self) delta = rotation() * delta;
    SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// Only unlinks, keeping the order of the remaining siblings. The caller has to mark the transform
// dirty.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refuses a parent inside this subtree, since the resulting cycle would make the walks up the
    // parents endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values must be read before the link changes, while they still refer to the old parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // A child joins its new root's scene.
        gameObject()->scene_ = parent_->root()->gameObject()->scene_;
    }
    // Recomputes local values so the object stays put: world scale 6 under a parent of scale 3
    // becomes local 2. Otherwise the local values are kept and the object moves with its new
    // parent.
    if (worldPositionStays) {
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * r);
            localPosition_ = parent_->InverseTransformPoint(p);
        } else {
            localScale_ = s;
            localRotation_ = r;
            localPosition_ = p;
        }
    }
    // Needed even when the local values are unchanged, because the world values now depend on
    // another parent.
    MarkDirty();
    gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy()
                                                  : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Follows names separated by slashes, such as "arm/hand", one level per part. The first living
// child that matches is taken without backtracking, so a second "arm" is not tried if the first
// has no "hand". An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->alive() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Without this, npos + 1 would wrap to 0 and the same part would be looked up again.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts the siblings without this one: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count is one too high once this child is taken out; the clamp turns it into the end.
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// A transform counts as its own child here, which SetParent's cycle check also covers.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
