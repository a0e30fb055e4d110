#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "States.h"
#include "engine/core/Math.h"

namespace engine {
class HingeJoint;
}

namespace engine::physics_detail {

class Dispatcher;

// The Bullet world behind PhysicsWorld and the registries of what is in it.
//
// Components register as they are enabled and leave as they are disabled. Leaving
// takes effect at once (nothing of ours runs inside a Bullet step, so that is always
// safe); additions, shape rebuilds and joints wait in queues until Flush, which runs
// at the start of every step and before every query.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    void SetIgnoreLayerCollision(int a, int b, bool ignore);
    void SetSolverIterations(int iterations);
    bool IgnoresLayerCollision(int a, int b) const;

    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // Mass, drag, constraints, gravity and contact switches, applied in place.
    void ApplySettings(Rigidbody& rb);
    // Kinematic switch: the body re-enters the world.
    void Readd(Rigidbody& rb);

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ShapeChanged(Collider& c);

    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);
    // The joint is rebuilt; with framesToo its frames are taken again from the poses.
    void JointChanged(HingeJoint& j, bool framesToo);
    void ApplyLimits(HingeJoint& j);

    void Flush();
    // Within a step (`stepping`) the boxes of bodies are left to the step, which
    // refreshes those of every awake body anyway.
    void SyncTransforms(bool stepping = false);
    void Step(float dt);

    btCollisionWorld& world();
    // The static objects on layers that collide with nothing (corpses laid to rest, say):
    // never stepped, so they cost nothing per step, but searched by every query.
    btCollisionWorld& restWorld();
    // The collider behind a Bullet object and, for compound bodies, child `part`.
    Collider* ColliderOf(const btCollisionObject* object, int part) const;
    // Alive, on a layer of `mask`.
    static bool Reportable(const Collider* c, uint32_t mask);
    // The nearest registered body on the collider's object or above; fills `chain`.
    static Rigidbody* FindOwner(const Collider& c, std::vector<const Transform*>* chain);

  private:
    void QueueCollider(Collider& c);
    void QueueBody(Rigidbody& rb);
    void Resolve(Collider& c);
    void Detach(Collider& c);
    void Rebuild(Rigidbody& rb);
    void TakeOut(Rigidbody& rb);
    void ApplyMass(Rigidbody& rb);
    btVector3 Inertia(const Rigidbody& rb) const;
    void BuildJoint(HingeJoint& j);
    void DropConstraint(HingeJoint& j);
    void PrepareBody(Rigidbody& rb, float dt);
    void WriteBack();
    btTransform BodyPose(const Rigidbody& rb) const;
    bool CollidesWithNothing(int layer) const;
    btCollisionWorld& WorldOf(const ColliderState& s);
    // Puts a static object in the world its layer now calls for.
    void Place(ColliderState& s, int layer);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionDispatcher> restDispatcher_;
    std::unique_ptr<btBroadphaseInterface> restBroadphase_;
    std::unique_ptr<btCollisionWorld> rest_;

    Vector3 gravity_{0, -9.81f, 0};
    uint32_t ignore_[32] = {};
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> writeOrder_;
    std::vector<Collider*> colliders_;
    std::vector<HingeJoint*> joints_;
    std::vector<Collider*> colliderQueue_;
    std::vector<Rigidbody*> bodyQueue_;
    bool jointsPending_ = false;
    bool orderDirty_ = false;
};

}  // namespace engine::physics_detail
