/*
 * Holds a body's settings in plain fields and passes changes on to the Scene that simulates it.
 * The link is state_, which exists only between the Scene's AddBody and RemoveBody; without it,
 * setters just store values and forces are dropped. Velocities live in the fields while state_ is
 * null and in the Bullet body otherwise. Moves, turns and pushes are only noted in state_, and the
 * next fixed step carries them out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "BulletMath.h"
#include "Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// NaN fails every ordered comparison, so it has to be replaced before a clamp can be relied on.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet's factors are 0 on frozen axes and 1 on free ones: (3, 4, 5) with y frozen becomes (3, 0,
// 5).
Vector3 Masked(Vector3 v, const btVector3& factor) {
    return {v.x * factor.x(), v.y * factor.y(), v.z * factor.z()};
}

}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) {
        Log::Error("Rigidbody on '" + gameObject()->name() +
                   "' needs the physics world (engine::physics::Install)");
        return;
    }
    world->scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // RemoveBody copies the velocities back into the fields and resets state_, so a body that is
    // enabled again carries on at its old speed.
    if (state_) state_->scene->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // The lower bound matters because Bullet takes a mass of 0 for a static object: 0 becomes
    // 1e-7, while NaN becomes 1.
    mass_ = Mathf::Clamp(Finite(mass, 1.0f), 1e-7f, 1e9f);
    if (state_) state_->scene->ApplySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    // Needs no ApplySettings, since the Scene reads the drag afresh before every step.
    drag_ = std::max(0.0f, Finite(drag, 0.0f));
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.0f, Finite(angularDrag, 0.0f));
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (state_) state_->scene->ApplySettings(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // The broadphase group and mask are fixed when a body enters the world, so this change takes
    // it out and queues it to be added again.
    if (state_) state_->scene->Readd(*this);
}

void Rigidbody::SetConstraints(unsigned constraints) {
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    if (state_) state_->scene->ApplySettings(*this);
}

void Rigidbody::SetDetectCollisions(bool value) {
    detectCollisions_ = value;
    if (state_) state_->scene->ApplySettings(*this);
}

void Rigidbody::SetInCrowd(bool value) {
    if (inCrowd_ == value) return;
    inCrowd_ = value;
    if (state_) state_->scene->Readd(*this);
}

Vector3 Rigidbody::velocity() const {
    return state_ ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity)) return;
    if (!state_) {
        velocity_ = velocity;
        return;
    }
    // A kinematic body moves only through its transform, MovePosition and MoveRotation, so
    // velocities are ignored here.
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    body.setLinearVelocity(ToBt(Masked(velocity, body.getLinearFactor())));
    body.activate();
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (!Finite(angularVelocity)) return;
    if (!state_) {
        angularVelocity_ = angularVelocity;
        return;
    }
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    body.setAngularVelocity(ToBt(Masked(angularVelocity, body.getAngularFactor())));
    body.activate();
}

// Bodies that the last step left where they are read their pose from the simulation,
// which spares the transform's matrix; moved transforms are read as they now are.
bool Rigidbody::poseFromSimulation() const {
    // Outside the world the Bullet pose may be out of date, and a changed transform holds a newer
    // pose that the next sync has yet to copy.
    return state_ && state_->inWorld && !state_->transform->hasChanged();
}

Vector3 Rigidbody::position() const {
    if (!poseFromSimulation()) return transform()->position();
    const btTransform& pose = state_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the turned offset is taken off again. With the
    // centre at (0, 1, 0), no rotation and Bullet's origin at (2, 4, 0), the object is at (2, 3,
    // 0).
    return FromBt(pose.getOrigin() - pose.getBasis() * ToBt(state_->centerOfMass));
}

void Rigidbody::SetPosition(Vector3 position) {
    if (Finite(position)) transform()->SetPosition(position);
}

Quaternion Rigidbody::rotation() const {
    if (!poseFromSimulation()) return transform()->rotation();
    return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(Quaternion rotation) {
    transform()->SetRotation(rotation);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Vector3 local = state_ ? state_->centerOfMass : Vector3{};
    return transform()->position() + transform()->rotation() * local;
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!Finite(position)) return;
    if (!state_) {
        transform()->SetPosition(position);
        return;
    }
    // Only the target is kept, so the last call before a step wins. A dynamic body then travels
    // there by velocity and can be stopped by contacts; a kinematic one is placed there.
    state_->moving = true;
    state_->moveTarget = position;
    state_->body->activate();
}

Vector3 Rigidbody::nextPosition() const {
    return state_ && state_->moving ? state_->moveTarget : position();
}

void Rigidbody::Push(Vector3 offset) {
    if (!Finite(offset) || !state_ || isKinematic_) return;
    // Pushes add up until the step uses them: two of 0.1 along x move the body by 0.2 if nothing
    // is in the way.
    state_->push += offset;
    state_->body->activate();
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!state_) {
        transform()->SetRotation(rotation);
        return;
    }
    state_->turning = true;
    state_->turnTarget = Quaternion::Normalize(rotation);
    state_->body->activate();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!state_ || isKinematic_ || !Finite(force)) return;
    btRigidBody& body = *state_->body;
    const btVector3 f = ToBt(force);
    // Forces are collected for the next step, while impulses change the velocity at once. Bullet
    // divides both by the mass, so the modes that ignore mass multiply by it first: a
    // VelocityChange of 2 at mass 4 is an impulse of 8, and 8 / 4 gives 2 again.
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(f * mass_);
            break;
    }
    body.activate();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!state_ || isKinematic_ || !Finite(torque)) return;
    btRigidBody& body = *state_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse gives the world inertia itself, which cancels Bullet's own
            // division by inertia and leaves the wanted angular acceleration.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!state_ || isKinematic_ || !Finite(force) || !Finite(position)) return;
    btRigidBody& body = *state_->body;
    const btVector3 f =
        ToBt(mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass_
                                                                                  : force);
    // Bullet expects the point as an offset from the centre of mass along world axes, not as a
    // world position.
    const btVector3 arm = ToBt(position - worldCenterOfMass());
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body.applyForce(f, arm);
    else
        body.applyImpulse(f, arm);
    body.activate();
}

bool Rigidbody::IsSleeping() const {
    return state_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!state_ || isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Speed left in a sleeping body would come back when something wakes it, so both velocities
    // are cleared first.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_) state_->body->activate(true);
}

// Goes through the setters, so a live body is updated along with the fields. Velocities are
// running state and are not copied; a source of another type changes nothing.
void Rigidbody::CopyAuthored(const Component& source) {
    const auto* other = dynamic_cast<const Rigidbody*>(&source);
    if (!other) return;
    SetMass(other->mass_);
    SetDrag(other->drag_);
    SetAngularDrag(other->angularDrag_);
    SetUseGravity(other->useGravity_);
    SetIsKinematic(other->isKinematic_);
    SetConstraints(other->constraints_);
    SetDetectCollisions(other->detectCollisions_);
    SetInCrowd(other->inCrowd_);
}

}  // namespace engine
