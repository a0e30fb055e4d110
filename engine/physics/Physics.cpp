/*
 * Answers ray and overlap queries and forwards global physics settings to the current
 * PhysicsWorld. A query flushes the scene, runs one collector over both of its Bullet worlds, and
 * sorts what was found by distance. The collectors turn Bullet objects back into colliders and
 * drop those that the layer mask or Scene::Reportable rules out. Without a world, queries come
 * back empty and setters do nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "Scene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::Scene;
using physics_detail::ToBt;

namespace {

// Rays longer than this are cut to it.
constexpr float kLongestRay = 1e6f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Flush runs before each query, so changes the scene still holds back are dealt with first. Null
// means there is no world.
Scene* ReadyScene() {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return nullptr;
    world->scene().Flush();
    return &world->scene();
}

// Equal distances are ordered by instance id, which keeps the order repeatable and gives std::sort
// a consistent rule.
bool NearerFirst(float da, const Collider* a, float db, const Collider* b) {
    if (da != db) return da < db;
    return a->instanceId() < b->instanceId();
}

// Collects ray hits in one of two ways. For the closest hit it keeps one result and shortens the
// ray at each hit, which also carries over into the second world. For all hits the ray keeps its
// length, and each collider appears once with its nearest hit.
class RayCollector : public btCollisionWorld::RayResultCallback {
  public:
    RayCollector(Scene& scene, uint32_t mask, bool all, Vector3 from, Vector3 to)
        : scene_(scene), mask_(mask), all_(all), from_(from), to_(to) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Bullet gives no shape info for shapes without parts, so -1 stands in for the index.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = scene_.ColliderOf(r.m_collisionObject, part);
        // Returning the unchanged fraction lets the ray pass through a collider that should not be
        // reported.
        if (!Scene::Reportable(c, mask_)) return m_closestHitFraction;
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        // The hit fraction runs from 0 to 1 along the segment: on a ray 10 long, 0.25 means a
        // distance of 2.5.
        hit.point = Vector3::LerpUnclamped(from_, to_, r.m_hitFraction);
        hit.normal = FromBt(n).normalized();
        hit.distance = Vector3::Distance(from_, to_) * r.m_hitFraction;
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        m_collisionObject = r.m_collisionObject;
        if (!all_) {
            hits.assign(1, hit);
            // Bullet skips whatever lies beyond this fraction, so a later hit can replace this one
            // just by being nearer.
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        // A ray can cross several triangles of one mesh; these merge into the nearest.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [c](const RaycastHit& h) { return h.collider == c; });
        if (same == hits.end())
            hits.push_back(hit);
        else if (hit.distance < same->distance)
            *same = hit;
        return m_closestHitFraction;
    }

    std::vector<RaycastHit> hits;

  private:
    Scene& scene_;
    uint32_t mask_;
    bool all_;
    Vector3 from_, to_;
};

// Collects the colliders touching a probe. Several contacts with one collider merge into a single
// entry with the smallest distance, which is used for sorting.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(Scene& scene, const btCollisionObject& probe, uint32_t mask, float radius)
        : scene_(scene), probe_(probe), mask_(mask), radius_(radius) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // The probe can be on either side of a contact, so the other object and its index are
        // picked to match.
        const bool firstIsProbe = w0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        Collider* c =
            scene_.ColliderOf(other->getCollisionObject(), firstIsProbe ? index1 : index0);
        if (!Scene::Reportable(c, mask_)) return 0;
        // Contact distance is negative when shapes overlap. With radius 2 and a depth of 0.5 the
        // result is 1.5, roughly how far the touched surface is from the probe's center or core
        // line. Deeper contacts stop at 0.
        const float distance = std::max(0.0f, radius_ + cp.getDistance());
        auto same =
            std::find_if(found.begin(), found.end(), [c](const auto& f) { return f.first == c; });
        if (same == found.end())
            found.emplace_back(c, distance);
        else
            same->second = std::min(same->second, distance);
        return 0;
    }

    std::vector<std::pair<Collider*, float>> found;

  private:
    Scene& scene_;
    const btCollisionObject& probe_;
    uint32_t mask_;
    float radius_;
};

std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance,
                             uint32_t layerMask, bool all) {
    Scene* scene = ReadyScene();
    const Vector3 dir = direction.normalized();
    // A direction without length gives no ray, and !(maxDistance > 0) refuses NaN as well as zero
    // and negatives.
    if (!scene || !Finite(origin) || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return {};
    // An infinite maxDistance is cut here too, which keeps the end point finite.
    const Vector3 to = origin + dir * std::min(maxDistance, kLongestRay);
    RayCollector collector(*scene, layerMask, all, origin, to);
    scene->world().rayTest(ToBt(origin), ToBt(to), collector);
    scene->restWorld().rayTest(ToBt(origin), ToBt(to), collector);
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) {
                  return NearerFirst(a.distance, a.collider, b.distance, b.collider);
              });
    // A member of a local object is not moved on return by itself, so the move avoids copying the
    // list.
    return std::move(collector.hits);
}

// The probe is never added to a world and just points to the shape, which must outlive the call.
// The radius has to be the shape's own, because the collector derives distances from it.
std::vector<Collider*> Overlap(btConvexShape& shape, Quaternion rotation, Vector3 center,
                               float radius, uint32_t layerMask) {
    Scene* scene = ReadyScene();
    if (!scene) return {};
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(rotation, center));
    OverlapCollector collector(*scene, probe, layerMask, radius);
    scene->world().contactTest(&probe, collector);
    scene->restWorld().contactTest(&probe, collector);
    std::sort(collector.found.begin(), collector.found.end(), [](const auto& a, const auto& b) {
        return NearerFirst(a.second, a.first, b.second, b.first);
    });
    std::vector<Collider*> out;
    out.reserve(collector.found.size());
    for (const auto& f : collector.found) out.push_back(f.first);
    return out;
}

}  // namespace

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    std::vector<RaycastHit> hits = Cast(origin, direction, maxDistance, layerMask, false);
    // On a miss the caller's hit is left untouched.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask) {
    return !Cast(origin, direction, maxDistance, layerMask, false).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask) {
    return Cast(origin, direction, maxDistance, layerMask, true);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask) {
    if (!Finite(center) || !(radius > 0) || !std::isfinite(radius)) return {};
    btSphereShape shape(radius);
    return Overlap(shape, Quaternion::identity(), center, radius, layerMask);
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                               uint32_t layerMask) {
    if (!Finite(point0) || !Finite(point1) || !(radius > 0) || !std::isfinite(radius)) return {};
    const Vector3 axis = point1 - point0;
    const float length = axis.magnitude();
    // Points this close give no dependable axis to divide by the length, so the capsule is treated
    // as a sphere.
    if (length < 1e-6f) return OverlapSphere(point0, radius, layerMask);
    // Bullet's capsule stands along Y, and its height is the distance between the cap centers, so
    // the length goes in as it is. From (0, 0, 0) to (0, 0, 4) it is 4 long, turned from up to Z,
    // and centered at (0, 0, 2).
    btCapsuleShape shape(radius, length);
    return Overlap(shape, Quaternion::FromToRotation(Vector3::up(), axis / length),
                   (point0 + point1) * 0.5f, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->IgnoreLayerCollision(layerA, layerB, ignore);
}

// Without a world no pair counts as ignored.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

// Without a world this gives a fixed default. SetGravity does not change that default, so a value
// set too early is lost.
Vector3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().SyncTransforms();
}

}  // namespace engine
