#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

// What the physics world keeps for each body, collider and joint while it is in the
// world. Only the module's own sources see these.
namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

class Scene;

// A collider's Bullet shape and the storage it points into.
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    // Where the shape sits, in the collider object's space (scaled with it).
    Vector3 center;
    // Weight of the shape in its body's centre of mass.
    float volume = 0;
};

struct ColliderState {
    Scene* scene = nullptr;
    Transform* transform = nullptr;
    ShapeBuild build;
    Vector3 builtScale;
    bool shapeDirty = true;
    // Waiting in the scene's queue to find its owner and shape.
    bool queued = false;
    Rigidbody* owner = nullptr;
    // The transforms from the collider up to its owner (or the root when static), to
    // notice re-parenting.
    std::vector<const Transform*> chain;
    // Static colliders have their own object in the world.
    std::unique_ptr<btCollisionObject> object;
    // The object is in the scene's world of objects that collide with nothing.
    bool resting = false;
    // Pose relative to the owner's transform: rotation frame, world units.
    Vector3 localPosition;
    Quaternion localRotation;
    int childIndex = -1;
};

struct BodyState {
    Scene* scene = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    // Attached colliders, and those with a shape in compound-child order.
    std::vector<Collider*> colliders;
    std::vector<Collider*> children;
    // From the transform's origin to the centre of mass, in the transform's rotation frame.
    Vector3 centerOfMass;
    bool inWorld = false;
    bool queued = false;
    bool moving = false;
    Vector3 moveTarget;
    bool turning = false;
    bool turned = false;
    Quaternion turnTarget;
    // What Push adds to the next step.
    Vector3 push;
    bool pushed = false;
    btVector3 savedVelocity{0, 0, 0};
    bool drivenThisStep = false;
    // Listed among the bodies whose compound changed in this sync.
    bool reshaped = false;
    int depth = 0;
};

struct JointState {
    Scene* scene = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    // Frames fixed when the joint first took hold with its current partner, in the pivot
    // frames of this body and of the partner (the world when there is none).
    bool framed = false;
    uint64_t framedWith = 0;
    Vector3 pivotA, pivotB;
    Quaternion basisA, basisB;
    bool warned = false;
};

}  // namespace engine::physics_detail
