/*
 * Ties a collider to the physics scene: enabling adds it, disabling removes it, and shape changes
 * are passed on while state_ is set.
 */
#include "engine/physics/Collider.h"

#include "Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

// A queued collider's stored owner is not used; the owner is looked up instead.
Rigidbody* Collider::attachedRigidbody() const {
    if (state_ && !state_->queued) return state_->owner;
    return physics_detail::Scene::FindOwner(*this, nullptr);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().AddCollider(*this);
}

void Collider::OnDisable() {
    if (state_) state_->scene->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (state_) state_->scene->ShapeChanged(*this);
}

}  // namespace engine
