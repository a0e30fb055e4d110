#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    // The body the collider belongs to; null for static colliders.
    Rigidbody* rigidbody = nullptr;
    Transform* transform() const;
};

// Queries against the current physics world. They see bodies where the last physics
// step left them (plus everything added since); SyncTransforms brings in transforms
// moved by code earlier. Dying objects (Destroy requested) are never reported.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance, on a layer of layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kEverything);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kEverything);
    // One hit per collider, nearest first; equal distances by collider creation order.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::kEverything);

    // Colliders touching the sphere or the capsule (the segment p0..p1 swept by radius),
    // by ascending distance from the query's centre or segment to the collider's surface
    // (0 for colliders that contain it); equal distances by collider creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                uint32_t layerMask = LayerMask::kEverything);
    static std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                                 uint32_t layerMask = LayerMask::kEverything);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // Applies transforms moved by code since the last step to bodies and colliders now.
    static void SyncTransforms();
};

}  // namespace engine
