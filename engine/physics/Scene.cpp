/*
 * Runs a Bullet world and keeps it in line with the object tree. Adding or changing bodies,
 * colliders and joints mostly queues work; Flush then gives colliders to their bodies, builds
 * shapes, puts bodies into the world and makes the hinges last, since these need both ends in
 * place. Step copies moved transforms into Bullet, turns pending moves into poses or velocities,
 * simulates once and writes poses back. Colliders without a body become static objects, and those
 * whose layer collides with nothing are kept in a second world that Step does not simulate.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BulletMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// A height-locked body ignores static objects whose top is at most this far above its
// bottom: it stands on them, and a contact from below could only push it upwards.
constexpr float kStandingTolerance = 0.1f;
// Differences up to this size count as rounding, so they cause no rebuild of a shape or update of
// a compound.
constexpr float kPoseEpsilon = 1e-5f;
constexpr float kLimitSoftness = 0.9f;
constexpr float kLimitBias = 0.3f;
// How much of a limit overshoot is corrected per step (Bullet's default is 0.2).
constexpr float kLimitStopErp = 0.8f;

// The broadphase group of the bodies of the crowd, which their mask leaves out.
constexpr int kCrowdFilter = 1 << 6;

// Per-object flags kept in btCollisionObject's second user index; the first holds the
// layer.
enum ObjectFlags : int {
    // Given by ApplySettings to dynamic bodies that can neither move along y nor tip about x or z;
    // turning about y is still allowed.
    kHeightLocked = 1,
    kNoContacts = 2,
};

// Turns the freeze bits into Bullet's per-axis multipliers: FreezePositionY alone gives (1, 0, 1).
btVector3 LinearFactor(unsigned c) {
    using namespace RigidbodyConstraints;
    return {c & FreezePositionX ? 0.0f : 1.0f, c & FreezePositionY ? 0.0f : 1.0f,
            c & FreezePositionZ ? 0.0f : 1.0f};
}

btVector3 AngularFactor(unsigned c) {
    using namespace RigidbodyConstraints;
    return {c & FreezeRotationX ? 0.0f : 1.0f, c & FreezeRotationY ? 0.0f : 1.0f,
            c & FreezeRotationZ ? 0.0f : 1.0f};
}

bool Near(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() <= kPoseEpsilon * kPoseEpsilon;
}

// Within about a twentieth of a degree.
bool Near(Quaternion a, Quaternion b) {
    // The dot product of unit quaternions is the cosine of half the angle between them, and q and
    // -q are the same rotation, hence fabs. A cosine of 1 - 1e-7 is a half angle of about 0.00045
    // radians, so about 0.05 degrees in full.
    return std::fabs(Quaternion::Dot(a, b)) >= 1.0f - 1e-7f;
}

int DepthOf(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent()) ++depth;
    return depth;
}

// The highest point of the triangles of a mesh (in world space) that reach into a box.
class HighestTriangle : public btTriangleCallback {
  public:
    explicit HighestTriangle(const btTransform& pose) : pose_(pose) {}
    // Corners arrive in the mesh's own space. Each triangle handed over counts whole, including
    // corners that lie outside the box.
    void processTriangle(btVector3* triangle, int, int) override {
        for (int i = 0; i < 3; ++i) top = std::max(top, (pose_ * triangle[i]).y());
    }
    // Keeps its lowest value when no triangle reaches the box, and StandsOn then answers true.
    float top = -BT_LARGE_FLOAT;

  private:
    // Held by reference, so the pose must outlive this object.
    const btTransform& pose_;
};

// Whether a height-locked body stands on a static or kinematic object: the top of the
// object is at most a little above the body's bottom. For a mesh (a whole landscape,
// whose bounds say nothing about the ground under one unit) only the triangles under
// the body count, so a unit on a flat stretch of a hilly map does not scrape along the
// triangles' edges.
bool StandsOn(const btCollisionObject& locked, const btCollisionObject& other) {
    btVector3 lockedMin, lockedMax, otherMin, otherMax;
    locked.getCollisionShape()->getAabb(locked.getWorldTransform(), lockedMin, lockedMax);
    other.getCollisionShape()->getAabb(other.getWorldTransform(), otherMin, otherMax);
    // The cheap test settles most floors: with the body's bottom at 0, a slab whose top is at 0.05
    // passes, while a wall with its top at 2 does not.
    if (otherMax.y() <= lockedMin.y() + kStandingTolerance) return true;
    const btCollisionShape* shape = other.getCollisionShape();
    if (!shape->isConcave()) return false;
    // The body's box in the mesh's own space.
    const btTransform& pose = other.getWorldTransform();
    const btTransform inverse = pose.inverse();
    btVector3 localMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 localMax = -localMin;
    // Each bit of corner picks the low or high end of one axis: 5, binary 101, takes high x, low y
    // and high z. All eight are needed because a turned mesh tilts the box in its space.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p = inverse * btVector3(corner & 1 ? lockedMax.x() : lockedMin.x(),
                                                corner & 2 ? lockedMax.y() : lockedMin.y(),
                                                corner & 4 ? lockedMax.z() : lockedMin.z());
        localMin.setMin(p);
        localMax.setMax(p);
    }
    HighestTriangle highest(pose);
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&highest, localMin, localMax);
    return highest.top <= lockedMin.y() + kStandingTolerance;
}

// Pairs Bullet's groups cannot rule out: the layer matrix, bodies that detect no
// collisions, and height-locked bodies over the ground they stand on.
bool Allows(const btCollisionObject& a, const btCollisionObject& b, const uint32_t* ignore) {
    // A negative index turns into a huge unsigned number and skips the matrix, which also keeps
    // the shift and the array access in range. One lookup is enough, as SetIgnoreLayerCollision
    // sets both directions.
    const unsigned la = static_cast<unsigned>(a.getUserIndex());
    const unsigned lb = static_cast<unsigned>(b.getUserIndex());
    if (la < 32 && lb < 32 && (ignore[la] & (1u << lb))) return false;
    const int fa = a.getUserIndex2(), fb = b.getUserIndex2();
    if ((fa | fb) & kNoContacts) return false;
    // Either side may be the locked one, so the test is made both ways. StandsOn comes last in the
    // condition because it can walk triangles.
    if ((fa & kHeightLocked) && b.isStaticOrKinematicObject() && StandsOn(a, b)) return false;
    if ((fb & kHeightLocked) && a.isStaticOrKinematicObject() && StandsOn(b, a)) return false;
    return true;
}

// Keeps ruled-out pairs out of the pair cache as they first overlap, so that a crowd
// of height-locked units does not carry one pair per unit with the ground.
class PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const uint32_t* ignore) : ignore_(ignore) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // A filter callback replaces Bullet's own group and mask test, so that test is repeated
        // here; both objects must accept each other.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !a || !b || Allows(*a, *b, ignore_);
    }

  private:
    const uint32_t* ignore_;
};

}  // namespace

// The same rules, asked every step for every pair that is in the cache, so that changes
// of layers, switches and heights take effect at once.
class Dispatcher : public btCollisionDispatcher {
  public:
    // The matrix is the Scene's own array and is read through the pointer at each test, so a
    // changed bit counts without telling the dispatcher.
    Dispatcher(btCollisionConfiguration* config, const uint32_t* ignore)
        : btCollisionDispatcher(config), ignore_(ignore) {
        setNearCallback(&Dispatcher::NearCallback);
    }

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // The callback is installed only by this class's constructor, so the dispatcher passed in
        // is one of these and the cast holds.
        if (!Allows(*a, *b, static_cast<Dispatcher&>(dispatcher).ignore_)) {
            // Drop what the pair had found, or its old contacts would keep acting.
            if (pair.m_algorithm) {
                // The algorithm lives in memory from the dispatcher's pool, so it is destroyed by
                // hand and then given back. The null pointer makes Bullet create a new one if the
                // pair is allowed again.
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    const uint32_t* ignore_;
};

// Bullet's worlds keep plain pointers to the dispatcher, broadphase, solver and configuration and
// do not own them, so these parts must outlive the worlds.
Scene::Scene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), ignore_)),
      pairFilter_(std::make_unique<PairFilter>(ignore_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      restDispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      restBroadphase_(std::make_unique<btDbvtBroadphase>()),
      rest_(std::make_unique<btCollisionWorld>(restDispatcher_.get(), restBroadphase_.get(),
                                               config_.get())) {
    world_->setGravity(ToBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Only what is awake has its box refreshed each step; static objects sleep from the
    // start and have theirs refreshed when code moves them.
    world_->setForceUpdateAllAabbs(false);
}

// The order follows who points at whom: constraints refer to bodies, and bodies use shapes owned
// by colliders, so colliders go last. With state_ reset, a Rigidbody disabled later finds nothing
// left to remove.
Scene::~Scene() {
    // Normally everything has left with its objects; whatever is still registered lets
    // go of the world here.
    for (HingeJoint* j : joints_) {
        DropConstraint(*j);
        j->state_.reset();
    }
    joints_.clear();
    for (Rigidbody* rb : bodies_) {
        TakeOut(*rb);
        rb->state_.reset();
    }
    for (Collider* c : colliders_) {
        if (c->state_->object) WorldOf(*c->state_).removeCollisionObject(c->state_->object.get());
        c->state_.reset();
    }
}

btCollisionWorld& Scene::world() {
    return *world_;
}

btCollisionWorld& Scene::restWorld() {
    return *rest_;
}

bool Scene::CollidesWithNothing(int layer) const {
    // All 32 bits must be set, the layer's own included. A layer outside 0..31 answers false and
    // stays in the simulated world.
    return layer >= 0 && layer < 32 && ignore_[layer] == ~0u;
}

btCollisionWorld& Scene::WorldOf(const ColliderState& s) {
    return s.resting ? *rest_ : *world_;
}

void Scene::Place(ColliderState& s, int layer) {
    s.object->setUserIndex(layer);
    const bool resting = CollidesWithNothing(layer);
    if (resting == s.resting) return;
    // WorldOf goes by the resting flag, so the object must leave before the flag flips and enter
    // after it; otherwise it would be removed from a world it is not in.
    WorldOf(s).removeCollisionObject(s.object.get());
    s.resting = resting;
    // Static objects leave their own group out of the mask, so the ground and its buildings form
    // no pairs with each other.
    WorldOf(s).addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    s.object->setActivationState(ISLAND_SLEEPING);
}

void Scene::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet passes new gravity only to bodies that are awake. The loop reaches the sleeping ones
    // too and wakes them, so that a resting body reacts.
    for (Rigidbody* rb : bodies_) {
        ApplySettings(*rb);
        rb->state_->body->activate();
    }
}

void Scene::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    if (ignore) {
        // Both rows are kept alike: layers 2 and 5 set bit 5 in row 2 and bit 2 in row 5.
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    // Sleeping bodies are woken, since one may be resting on something it no longer collides with.
    for (Rigidbody* rb : bodies_) rb->state_->body->activate();
}

void Scene::SetSolverIterations(int iterations) {
    world_->getSolverInfo().m_numIterations = std::max(1, iterations);
}

bool Scene::IgnoresLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignore_[a] & (1u << b)) != 0;
}

// ---- registration ----

void Scene::AddBody(Rigidbody& rb) {
    auto s = std::make_unique<BodyState>();
    s->scene = this;
    s->transform = rb.transform();
    // No motion state is given: SyncTransforms and WriteBack copy poses by hand. The empty shape
    // serves until Rebuild has seen the colliders.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &s->empty);
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    s->body = std::make_unique<btRigidBody>(info);
    s->body->setUserPointer(&rb);
    rb.state_ = std::move(s);
    // BodyPose and ApplySettings read rb.state_, so the state has to be in place before this line.
    rb.state_->body->setWorldTransform(BodyPose(rb));
    ApplySettings(rb);
    // Comes after ApplySettings, which sets the factors that cancel the stored speed on frozen
    // axes.
    rb.state_->body->setLinearVelocity(ToBt(rb.velocity_) * rb.state_->body->getLinearFactor());
    rb.state_->body->setAngularVelocity(ToBt(rb.angularVelocity_) *
                                        rb.state_->body->getAngularFactor());
    bodies_.push_back(&rb);
    orderDirty_ = true;
    QueueBody(rb);
    // Colliders below may now belong to this body.
    for (Collider* c : rb.GetComponentsInChildren<Collider>(true))
        if (c->state_) QueueCollider(*c);
}

void Scene::RemoveBody(Rigidbody& rb) {
    if (!rb.state_) return;
    BodyState& s = *rb.state_;
    TakeOut(rb);
    // Kept in the component, because the Bullet body goes with its state at the end.
    rb.velocity_ = FromBt(s.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(s.body->getAngularVelocity());
    // The colliders are still enabled; the next Flush gives them to a body further up or makes
    // them static objects.
    for (Collider* c : s.colliders) {
        c->state_->owner = nullptr;
        c->state_->childIndex = -1;
        QueueCollider(*c);
    }
    // These lists hold plain pointers and must not outlast the state. Erasing keeps writeOrder_
    // sorted, so no new sort is due.
    std::erase(bodies_, &rb);
    std::erase(writeOrder_, &rb);
    std::erase(bodyQueue_, &rb);
    rb.state_.reset();
    jointsPending_ = true;
}

void Scene::AddCollider(Collider& c) {
    c.state_ = std::make_unique<ColliderState>();
    c.state_->scene = this;
    c.state_->transform = c.transform();
    colliders_.push_back(&c);
    // Owner, shape and world object are all worked out by Resolve at the next Flush.
    QueueCollider(c);
}

void Scene::RemoveCollider(Collider& c) {
    if (!c.state_) return;
    // Must come before the state is reset, as Bullet still points to the shape the state owns.
    Detach(c);
    std::erase(colliders_, &c);
    std::erase(colliderQueue_, &c);
    c.state_.reset();
}

void Scene::ShapeChanged(Collider& c) {
    if (!c.state_) return;
    c.state_->shapeDirty = true;
    QueueCollider(c);
}

void Scene::AddJoint(HingeJoint& j) {
    j.state_ = std::make_unique<JointState>();
    j.state_->scene = this;
    joints_.push_back(&j);
    jointsPending_ = true;
}

void Scene::RemoveJoint(HingeJoint& j) {
    if (!j.state_) return;
    DropConstraint(j);
    std::erase(joints_, &j);
    j.state_.reset();
}

void Scene::JointChanged(HingeJoint& j, bool framesToo) {
    if (!j.state_) return;
    DropConstraint(j);
    // Kept frames preserve the angle the hinge counts from; dropping them makes BuildJoint measure
    // anchor and axis again from the current poses.
    if (framesToo) j.state_->framed = false;
    j.state_->warned = false;
    jointsPending_ = true;
}

void Scene::QueueCollider(Collider& c) {
    // The flag keeps a collider in the queue once, however many changes arrive before the next
    // Flush.
    if (c.state_->queued) return;
    c.state_->queued = true;
    colliderQueue_.push_back(&c);
}

void Scene::QueueBody(Rigidbody& rb) {
    if (rb.state_->queued) return;
    rb.state_->queued = true;
    bodyQueue_.push_back(&rb);
}

// Takes the nearest registered body, from the collider's own object upwards; one without state_ is
// passed over. The chain records the transforms visited, up to the owner or the root, so
// SyncTransforms can later notice a new parent. For a collider that is static only, it stays
// empty.
Rigidbody* Scene::FindOwner(const Collider& c, std::vector<const Transform*>* chain) {
    if (chain) chain->clear();
    if (c.staticOnly()) return nullptr;
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        if (chain) chain->push_back(t);
        for (const auto& component : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->state_) return rb;
    }
    return nullptr;
}

// ---- flushing ----

void Scene::Flush() {
    // Colliders come before bodies, because Resolve fills the bodies' lists and queues them.
    // Swapping the queue out lets Resolve add entries during the loop, and the outer loop picks
    // those up.
    while (!colliderQueue_.empty()) {
        std::vector<Collider*> pending;
        pending.swap(colliderQueue_);
        for (Collider* c : pending) {
            c->state_->queued = false;
            Resolve(*c);
        }
    }
    if (!bodyQueue_.empty()) {
        std::vector<Rigidbody*> pending;
        pending.swap(bodyQueue_);
        for (Rigidbody* rb : pending) {
            rb->state_->queued = false;
            Rebuild(*rb);
        }
        // Rebuilding took bodies out of the world and their hinges with them, so joints are looked
        // at after every batch.
        jointsPending_ = true;
    }
    if (jointsPending_) {
        // A joint whose bodies are not ready stays without a constraint until something sets this
        // flag again.
        jointsPending_ = false;
        for (HingeJoint* j : joints_)
            if (!j->state_->constraint) BuildJoint(*j);
    }
    if (orderDirty_) {
        // Parents write their pose back before their children, so that a child body's
        // own pose is the last word on its transform.
        orderDirty_ = false;
        for (Rigidbody* rb : bodies_) rb->state_->depth = DepthOf(rb->transform());
        writeOrder_ = bodies_;
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](Rigidbody* a, Rigidbody* b) {
            return a->state_->depth < b->state_->depth;
        });
    }
}

void Scene::Resolve(Collider& c) {
    ColliderState& s = *c.state_;
    std::vector<const Transform*> chain;
    Rigidbody* owner = FindOwner(c, &chain);
    const Vector3 scale = c.transform()->lossyScale();
    const bool rebuildShape = s.shapeDirty || !Near(scale, s.builtScale);
    s.chain = std::move(chain);
    // The last condition catches a collider that has just lost its body: old and new owner are
    // both null and the shape is fine, but it still needs an object of its own.
    if (owner == s.owner && !rebuildShape && (owner || s.object || !s.build.shape)) {
        // Same place in the hierarchy or a new path to it: refresh the pose.
        if (owner) {
            // Rebuild measures the collider's place in the body again, which covers a new path to
            // the same owner.
            QueueBody(*owner);
        } else if (s.object) {
            const Transform* t = c.transform();
            s.object->setWorldTransform(ToBt(t->rotation(), t->TransformPoint(s.build.center)));
            // The world refreshes only the boxes of awake objects, so a sleeping static one needs
            // this after a move.
            WorldOf(s).updateSingleAabb(s.object.get());
        }
        return;
    }
    // The old shape is freed just below, so no body or object may still use it.
    Detach(c);
    if (rebuildShape) {
        s.build = ShapeBuild{};
        c.BuildShape(s.build, scale);
        s.builtScale = scale;
        s.shapeDirty = false;
    }
    s.owner = owner;
    if (owner) {
        owner->state_->colliders.push_back(&c);
        QueueBody(*owner);
    } else if (s.build.shape) {
        const Transform* t = c.transform();
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.build.shape.get());
        s.object->setWorldTransform(ToBt(t->rotation(), t->TransformPoint(s.build.center)));
        s.object->setUserPointer(&c);
        const int layer = c.gameObject()->layer();
        s.object->setUserIndex(layer);
        s.object->setUserIndex2(0);
        s.object->setFriction(kFriction);
        // Has to be known before WorldOf picks the world on the next line.
        s.resting = CollidesWithNothing(layer);
        WorldOf(s).addCollisionObject(
            s.object.get(), btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        s.object->setActivationState(ISLAND_SLEEPING);
    }
}

void Scene::Detach(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.owner) {
        Rigidbody& owner = *s.owner;
        // Out of the world before the shape it points to can go.
        TakeOut(owner);
        std::erase(owner.state_->colliders, &c);
        std::erase(owner.state_->children, &c);
        QueueBody(owner);
        s.owner = nullptr;
        s.childIndex = -1;
    }
    if (s.object) {
        WorldOf(s).removeCollisionObject(s.object.get());
        s.object.reset();
        s.resting = false;
    }
}

btTransform Scene::BodyPose(const Rigidbody& rb) const {
    const Transform* t = rb.transform();
    const Quaternion q = t->rotation();
    // Bullet places bodies by their centre of mass. An object at (2, 3, 0), turned 90 degrees
    // about z, with its centre at (1, 0, 0), gives (2, 4, 0).
    return ToBt(q, t->position() + q * rb.state_->centerOfMass);
}

void Scene::Rebuild(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    TakeOut(rb);
    const Transform* bt = rb.transform();
    const Vector3 origin = bt->position();
    const Quaternion inverse = Quaternion::Inverse(bt->rotation());

    s.children.clear();
    Vector3 weighted{};
    float volume = 0;
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->state_;
        cs.childIndex = -1;
        if (!cs.build.shape) continue;
        const Transform* ct = c->transform();
        // Measured along the body's axes but without its scale, since the collider's scale goes
        // into BuildShape instead.
        cs.localPosition = inverse * (ct->TransformPoint(cs.build.center) - origin);
        cs.localRotation =
            ct == bt ? Quaternion::identity() : Quaternion::Normalize(inverse * ct->rotation());
        // The small minimum lets shapes without volume count and keeps the division below valid.
        // Volumes 3 at x = 0 and 1 at x = 4 put the centre at 4 / 4 = 1.
        const float w = std::max(cs.build.volume, 1e-9f);
        weighted += cs.localPosition * w;
        volume += w;
        s.children.push_back(c);
    }
    s.centerOfMass = volume > 0 ? weighted / volume : Vector3{};

    s.compound.reset();
    btCollisionShape* shape = &s.empty;
    // A single collider on the body's own object needs no compound: its shape is used directly,
    // with the centre of mass moved onto it so that no offset remains.
    if (s.children.size() == 1 && s.children[0]->transform() == bt) {
        shape = s.children[0]->state_->build.shape.get();
        s.centerOfMass = s.children[0]->state_->localPosition;
    } else if (!s.children.empty()) {
        // The flag turns on the compound's bounding-box tree, which pays off only with more than a
        // few children.
        s.compound = std::make_unique<btCompoundShape>(s.children.size() > 8);
        for (size_t i = 0; i < s.children.size(); ++i) {
            ColliderState& cs = *s.children[i]->state_;
            cs.childIndex = static_cast<int>(i);
            // Child poses count from the centre of mass, which is why this needs a second loop
            // after the sum is complete. The child index set here is how ColliderOf finds the
            // collider again.
            s.compound->addChildShape(ToBt(cs.localRotation, cs.localPosition - s.centerOfMass),
                                      cs.build.shape.get());
        }
        shape = s.compound.get();
    }
    s.body->setCollisionShape(shape);
    // Runs before ApplySettings and the choice of group, as both look at the kinematic flag it
    // sets.
    ApplyMass(rb);
    const btTransform pose = BodyPose(rb);
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    // Flags first: the pair filter reads them as the body enters.
    ApplySettings(rb);
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (s.body->isStaticOrKinematicObject()) {
        group = btBroadphaseProxy::StaticFilter;
        mask ^= btBroadphaseProxy::StaticFilter;
    }
    if (rb.inCrowd_) {
        // Groups and masks pass a pair that shares any bit: the crowd's group is its own.
        group = kCrowdFilter;
        // AllFilter contains the crowd's bit, so bodies outside the crowd still meet it; only
        // crowd against crowd is ruled out.
        mask &= ~kCrowdFilter;
    }
    world_->addRigidBody(s.body.get(), group, mask);
    s.inWorld = true;
}

void Scene::TakeOut(Rigidbody& rb) {
    BodyState& s = *rb.state_;
    if (!s.inWorld) return;
    // Constraints hold references to the body, so they leave first. Their joints stay registered
    // and are built again by a later Flush.
    for (HingeJoint* j : joints_) {
        const btHingeConstraint* c = j->state_->constraint.get();
        if (c && (&c->getRigidBodyA() == s.body.get() || &c->getRigidBodyB() == s.body.get())) {
            DropConstraint(*j);
            jointsPending_ = true;
        }
    }
    world_->removeRigidBody(s.body.get());
    s.inWorld = false;
}

btVector3 Scene::Inertia(const Rigidbody& rb) const {
    const BodyState& s = *rb.state_;
    if (s.children.empty()) {
        // A body without colliders turns like a ball of half a metre.
        const float i = 0.1f * rb.mass_;
        return {i, i, i};
    }
    btVector3 inertia(0, 0, 0);
    s.body->getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
    return inertia;
}

void Scene::ApplyMass(Rigidbody& rb) {
    btRigidBody& body = *rb.state_->body;
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet works out the velocity of a kinematic body only while it is not asleep, so this
        // one is kept awake for good.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb.mass_, Inertia(rb));
        body.updateInertiaTensor();
        // Left over from a kinematic phase, this state would keep a dynamic body from ever
        // sleeping, and only a forced change can clear it.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
}

void Scene::ApplySettings(Rigidbody& rb) {
    btRigidBody& body = *rb.state_->body;
    // Right after SetIsKinematic the field and the Bullet flag disagree until Rebuild has run;
    // mass is set only when both say dynamic.
    const bool dynamic = !rb.isKinematic_ && !body.isKinematicObject();
    if (dynamic) {
        body.setMassProps(rb.mass_, Inertia(rb));
        body.updateInertiaTensor();
    }
    const btVector3 lf = LinearFactor(rb.constraints_);
    const btVector3 af = AngularFactor(rb.constraints_);
    body.setLinearFactor(lf);
    body.setAngularFactor(af);
    body.setLinearVelocity(body.getLinearVelocity() * lf);
    body.setAngularVelocity(body.getAngularVelocity() * af);
    // Bullet's own damping stays off because PrepareBody applies drag itself.
    body.setDamping(0, 0);
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        // Without the flag, Bullet would put the world's gravity back when the body enters the
        // world or the gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    int flags = 0;
    if (dynamic && lf.y() == 0 && af.x() == 0 && af.z() == 0) flags |= kHeightLocked;
    if (!rb.detectCollisions_) flags |= kNoContacts;
    body.setUserIndex(rb.gameObject()->layer());
    body.setUserIndex2(flags);
    body.activate();
}

void Scene::Readd(Rigidbody& rb) {
    if (!rb.state_) return;
    TakeOut(rb);
    // Comes back at the next Flush through Rebuild, which sets mass, flags and group anew.
    QueueBody(rb);
}

// ---- joints ----

void Scene::DropConstraint(HingeJoint& j) {
    JointState& s = *j.state_;
    if (!s.constraint) return;
    // The world keeps a plain pointer to the constraint, so it is removed there before being
    // freed.
    world_->removeConstraint(s.constraint.get());
    s.constraint.reset();
}

void Scene::BuildJoint(HingeJoint& j) {
    JointState& s = *j.state_;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    Rigidbody* b = j.connectedBody();
    // Logged once and then kept quiet by warned, until JointChanged clears it.
    if (!a || !a->state_ || b == a) {
        if (!s.warned)
            Log::Error("HingeJoint on '" + j.gameObject()->name() +
                       (b == a && a ? "' is connected to its own body"
                                    : "' needs an enabled Rigidbody on its object"));
        s.warned = true;
        return;
    }
    // Not an error: a body is still waiting to enter, and the Flush that adds it sets
    // jointsPending_ again.
    if (!a->state_->inWorld || (b && (!b->state_ || !b->state_->inWorld))) return;

    const uint64_t partner = b ? b->instanceId() : 0;
    // Frames are measured once for each partner. A constraint made again after a Rebuild thus
    // keeps its original zero angle instead of taking the current pose as the new one.
    if (!s.framed || s.framedWith != partner) {
        const Transform* ta = a->transform();
        const Vector3 anchor = ta->TransformPoint(j.anchor_);
        Vector3 axis = ta->TransformDirection(j.axis_).normalized();
        if (axis.sqrMagnitude() == 0) axis = ta->right();
        // Bullet's hinge turns about the z axis of its frames, so the basis takes forward onto the
        // wanted axis.
        const Quaternion basis = Quaternion::FromToRotation(Vector3::forward(), axis);
        const Quaternion invA = Quaternion::Inverse(ta->rotation());
        s.pivotA = invA * (anchor - ta->position());
        s.basisA = Quaternion::Normalize(invA * basis);
        if (b) {
            const Quaternion invB = Quaternion::Inverse(b->transform()->rotation());
            s.pivotB = invB * (anchor - b->transform()->position());
            s.basisB = Quaternion::Normalize(invB * basis);
        } else {
            // Without a partner the other end is the world, so the frame is stored in world space.
            s.pivotB = anchor;
            s.basisB = basis;
        }
        s.framed = true;
        s.framedWith = partner;
    }
    // Pivots are stored from the object's origin and shifted only here, because the centre of mass
    // can move when colliders change.
    const btTransform frameA = ToBt(s.basisA, s.pivotA - a->state_->centerOfMass);
    const btTransform frameB = ToBt(s.basisB, b ? s.pivotB - b->state_->centerOfMass : s.pivotB);
    btRigidBody& bodyB = b ? *b->state_->body : btTypedConstraint::getFixedBody();
    s.constraint = std::make_unique<btHingeConstraint>(*a->state_->body, bodyB, frameA, frameB);
    ApplyLimits(j);
    // The second argument turns off collisions between the two linked bodies, which often overlap
    // at the hinge.
    world_->addConstraint(s.constraint.get(), true);
    a->state_->body->activate();
    if (b) b->state_->body->activate();
}

void Scene::ApplyLimits(HingeJoint& j) {
    if (!j.state_ || !j.state_->constraint) return;
    btHingeConstraint& c = *j.state_->constraint;
    if (j.useLimits_) {
        // Limits are kept in degrees and Bullet wants radians: 90 becomes about 1.571.
        c.setLimit(j.limits_.min * Mathf::Deg2Rad, j.limits_.max * Mathf::Deg2Rad, kLimitSoftness,
                   kLimitBias, j.limits_.bounciness);
        c.setParam(BT_CONSTRAINT_STOP_ERP, kLimitStopErp);
    } else {
        // A range below zero is no limit at all.
        c.setLimit(1, -1);
    }
    c.getRigidBodyA().activate();
    c.getRigidBodyB().activate();
}

// ---- stepping ----

void Scene::SyncTransforms(bool stepping) {
    // Brings queued items into the world first, so the loops below see finished bodies; the Flush
    // at the end handles colliders they queue. When stepping, boxes of awake bodies are left to
    // Bullet's step, otherwise they are refreshed here.
    Flush();
    for (Rigidbody* rb : bodies_) {
        BodyState& s = *rb->state_;
        Transform* t = s.transform;
        s.body->setUserIndex(rb->gameObject()->layer());
        if (!t->hasChanged()) continue;
        t->SetHasChanged(false);
        if (!s.inWorld) continue;
        const btTransform pose = BodyPose(*rb);
        s.body->setWorldTransform(pose);
        // Setting both poses makes this a jump: Bullet sees no difference between them and derives
        // no velocity for a kinematic body.
        s.body->setInterpolationWorldTransform(pose);
        if (!rb->isKinematic_) s.body->activate();
        if (!stepping) world_->updateSingleAabb(s.body.get());
    }
    std::vector<Rigidbody*> reshaped;
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        // Comes before the hasChanged test, so a new layer is noticed even if the transform stood
        // still.
        if (s.object) Place(s, c->gameObject()->layer());
        Transform* t = s.transform;
        if (s.queued || !t->hasChanged()) continue;
        t->SetHasChanged(false);
        bool intact = true;
        for (size_t i = 0; i + 1 < s.chain.size() && intact; ++i)
            intact = s.chain[i]->parent() == s.chain[i + 1];
        // Without an owner the chain ends at a root. If that root has since gained a parent, there
        // may be a body above it, so the owner is searched again.
        if (intact && !s.owner && !s.chain.empty()) intact = s.chain.back()->parent() == nullptr;
        if (!intact || !Near(t->lossyScale(), s.builtScale)) {
            QueueCollider(*c);
            continue;
        }
        if (s.owner) {
            Rigidbody& owner = *s.owner;
            const Transform* bt = owner.state_->transform;
            // A collider on the body's own object moves with it, and a negative index means it has
            // no place in the compound.
            if (t == bt || s.childIndex < 0) continue;
            const Quaternion inverse = Quaternion::Inverse(bt->rotation());
            const Vector3 p = inverse * (t->TransformPoint(s.build.center) - bt->position());
            const Quaternion q = Quaternion::Normalize(inverse * t->rotation());
            // When the whole body moved, its colliders changed in the world but not within the
            // body, so there is nothing to update.
            if (Near(p, s.localPosition) && Near(q, s.localRotation)) continue;
            s.localPosition = p;
            s.localRotation = q;
            BodyState& os = *owner.state_;
            // The false puts off the compound's bounds; they are recomputed once per body below,
            // however many children moved.
            os.compound->updateChildTransform(s.childIndex, ToBt(q, p - os.centerOfMass), false);
            if (!os.reshaped) {
                os.reshaped = true;
                reshaped.push_back(&owner);
            }
        } else if (s.object) {
            s.object->setWorldTransform(ToBt(t->rotation(), t->TransformPoint(s.build.center)));
            WorldOf(s).updateSingleAabb(s.object.get());
        }
    }
    for (Rigidbody* rb : reshaped) {
        BodyState& s = *rb->state_;
        s.reshaped = false;
        s.compound->recalculateLocalAabb();
        s.body->activate();
        if (s.inWorld && !stepping) world_->updateSingleAabb(s.body.get());
    }
    Flush();
}

void Scene::PrepareBody(Rigidbody& rb, float dt) {
    BodyState& s = *rb.state_;
    // Noted before the requests are cleared, as WriteBack needs it to tell whether a kinematic
    // body was driven.
    s.drivenThisStep = s.moving || s.turning;
    const Vector3 push = s.push;
    // The push is used up here, even if the body is outside the world and cannot follow it.
    s.push = Vector3{};
    s.pushed = false;
    if (!s.inWorld) {
        s.moving = s.turning = false;
        return;
    }
    btRigidBody& body = *s.body;
    if (s.turning || (s.moving && rb.isKinematic_)) {
        btTransform pose = body.getWorldTransform();
        // Turns go about the object's origin, not its centre of mass, so the origin is worked out
        // first and the centre placed around it again.
        const Vector3 pivot = FromBt(pose.getOrigin() - pose.getBasis() * ToBt(s.centerOfMass));
        const Quaternion rotation = s.turning ? s.turnTarget : FromBt(pose.getRotation());
        const Vector3 target = s.moving && rb.isKinematic_ ? s.moveTarget : pivot;
        pose = ToBt(rotation, target + rotation * s.centerOfMass);
        body.setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose on purpose: Bullet takes the
        // difference as its velocity, so it carries and pushes what it touches.
        if (!rb.isKinematic_) body.setInterpolationWorldTransform(pose);
        s.turned = s.turning;
        s.turning = false;
    }
    if (rb.isKinematic_) {
        s.moving = false;
        return;
    }
    const btVector3& lf = body.getLinearFactor();
    btVector3 v = body.getLinearVelocity() * lf;
    btVector3 w = body.getAngularVelocity() * body.getAngularFactor();
    if (s.moving) {
        const btTransform& pose = body.getWorldTransform();
        const btVector3 pivot = pose.getOrigin() - pose.getBasis() * ToBt(s.centerOfMass);
        s.savedVelocity = v;
        // The velocity that covers the way in one step: from x = 1 to 3 with dt 0.02 it is 2 * 50
        // = 100. The saved velocity is put back after the step, so the move leaves no speed
        // behind.
        v = (ToBt(s.moveTarget) - pivot) * (1.0f / dt) * lf;
        body.activate();
    } else {
        // Dividing slows the body but cannot reverse it, however large the drag: drag 2 with dt
        // 0.02 gives 1 / 1.04, about 0.96.
        if (rb.drag_ > 0) v *= 1.0f / (1.0f + rb.drag_ * dt);
        if (rb.angularDrag_ > 0) w *= 1.0f / (1.0f + rb.angularDrag_ * dt);
    }
    if (push.x != 0 || push.y != 0 || push.z != 0) {
        // During a move the velocity from before it is already saved and must not be overwritten
        // with the travel speed.
        if (!s.moving) s.savedVelocity = v;
        s.pushed = true;
        v += ToBt(push) * (1.0f / dt) * lf;
        body.activate();
    }
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
}

void Scene::Step(float dt) {
    // Written as a negation so that NaN is refused as well; PrepareBody divides by dt, so zero
    // must not get through.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    SyncTransforms(true);
    for (Rigidbody* rb : bodies_) PrepareBody(*rb, dt);
    // With zero substeps Bullet makes exactly one step of dt and carries no leftover time into the
    // next call.
    world_->stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : bodies_) {
        BodyState& s = *rb->state_;
        if (s.moving || s.pushed) {
            // Replaces what the step made of the velocity, contacts and gravity included, so
            // pushed and moved bodies continue at their earlier speed.
            s.body->setLinearVelocity(s.savedVelocity);
            s.moving = false;
            s.pushed = false;
        }
    }
    WriteBack();
}

void Scene::WriteBack() {
    for (Rigidbody* rb : writeOrder_) {
        BodyState& s = *rb->state_;
        if (!s.inWorld) continue;
        // A sleeping body has not moved, so its transform is left alone. A kinematic one is
        // written only if MovePosition or MoveRotation drove it, since otherwise the transform is
        // the source.
        const bool moved = rb->isKinematic_ ? s.drivenThisStep : s.body->isActive();
        s.drivenThisStep = false;
        if (!moved) continue;
        const btTransform& pose = s.body->getWorldTransform();
        const Vector3 pivot = FromBt(pose.getOrigin() - pose.getBasis() * ToBt(s.centerOfMass));
        if (s.body->getAngularFactor().isZero() && !s.turned) {
            // It cannot have turned: leave the rotation as it is.
            s.transform->SetPosition(pivot);
        } else {
            s.transform->SetPositionAndRotation(pivot, FromBt(pose.getRotation()));
        }
        s.turned = false;
        // Marks the write as the simulation's own; otherwise the next sync would take it for a
        // move made by code and wake the body again.
        s.transform->SetHasChanged(false);
        for (const Collider* c : s.colliders) c->state_->transform->SetHasChanged(false);
    }
}

// ---- queries ----

Collider* Scene::ColliderOf(const btCollisionObject* object, int part) const {
    if (!object) return nullptr;
    if (const btRigidBody* body = btRigidBody::upcast(object)) {
        // The user pointer depends on the kind of object: AddBody stores the Rigidbody, Resolve
        // stores the Collider on static objects.
        const auto* rb = static_cast<const Rigidbody*>(body->getUserPointer());
        if (!rb || !rb->state_) return nullptr;
        const BodyState& s = *rb->state_;
        if (!s.compound) return s.children.empty() ? nullptr : s.children[0];
        // In a compound, part is the child index, which matches the order of children set by
        // Rebuild; anything out of range yields null.
        return part >= 0 && static_cast<size_t>(part) < s.children.size()
                   ? s.children[static_cast<size_t>(part)]
                   : nullptr;
    }
    return static_cast<Collider*>(object->getUserPointer());
}

bool Scene::Reportable(const Collider* c, uint32_t mask) {
    return c && c->alive() && c->gameObject()->alive() &&
           (mask & LayerMask::Bit(c->gameObject()->layer())) != 0;
}

}  // namespace engine::physics_detail
