/*
 * Keeps a hinge's settings and passes changes to the physics scene while the joint is registered
 * there, which is when state_ is set. Before that, setters just store their values.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// NaN and infinity become 0, since clamping cannot repair a NaN.
float Angle(float degrees) {
    return std::isfinite(degrees) ? Mathf::Clamp(degrees, -180.0f, 180.0f) : 0.0f;
}

}  // namespace

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::SetAxis(Vector3 axis) {
    axis_ = axis;
    Changed(true);
}

void HingeJoint::SetAnchor(Vector3 anchor) {
    anchor_ = anchor;
    Changed(true);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed(true);
}

void HingeJoint::SetLimits(JointLimits limits) {
    limits.min = Angle(limits.min);
    limits.max = Angle(limits.max);
    // Swapped after clamping, so the stored minimum never exceeds the maximum: 30 and -10 become
    // -10 and 30.
    if (limits.min > limits.max) std::swap(limits.min, limits.max);
    limits.bounciness = std::isfinite(limits.bounciness) ? Mathf::Clamp01(limits.bounciness) : 0;
    limits_ = limits;
    if (state_) state_->scene->ApplyLimits(*this);
}

void HingeJoint::SetUseLimits(bool value) {
    useLimits_ = value;
    if (state_) state_->scene->ApplyLimits(*this);
}

float HingeJoint::angle() const {
    // Without a constraint there is nothing to measure, so the angle reads 0.
    if (!state_ || !state_->constraint) return 0;
    return state_->constraint->getHingeAngle() * Mathf::Rad2Deg;
}

void HingeJoint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (state_) state_->scene->RemoveJoint(*this);
}

void HingeJoint::CopyAuthored(const Component& source) {
    if (const auto* other = dynamic_cast<const HingeJoint*>(&source)) {
        axis_ = other->axis_;
        anchor_ = other->anchor_;
        // Set before SetLimits, which may apply the limits at once. The connected body is not
        // copied.
        useLimits_ = other->useLimits_;
        SetLimits(other->limits_);
        Changed(true);
    }
}

// framesToo is passed on to the scene; setters of the axis, anchor and connected body ask for it.
void HingeJoint::Changed(bool framesToo) {
    if (state_) state_->scene->JointChanged(*this, framesToo);
}

}  // namespace engine
