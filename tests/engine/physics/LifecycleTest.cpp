/*
 * Checks that bodies, colliders and joints can be created, destroyed, disabled and switched over
 * while the simulation runs. The tests build their props with the fixture's helpers, advance the
 * engine with Step, then read back positions, query results and attached bodies. The first test
 * does its work from inside FixedUpdate through a hook component, and the last replaces the engine
 * with one that has no physics world.
 */
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using namespace engine;

using PhysicsLifecycleTest = PhysicsTest;

// Runs a function in each FixedUpdate.
class FixedHook : public Behaviour {
  public:
    std::function<void()> fn;
    void FixedUpdate() override {
        // An unset std::function throws when called, so the hook stays idle until a test assigns
        // one.
        if (fn) fn();
    }
};

TEST_F(PhysicsLifecycleTest, BodiesComeAndGoFromFixedUpdateAndQueryLoops) {
    Ground();
    std::vector<Ref<Rigidbody>> made;
    int step = 0;
    auto* hook = GameObject::Create("Hook")->AddComponent<FixedHook>();
    hook->fn = [&] {
        ++step;
        made.emplace_back(DynamicSphere({0.1f * (step % 7), 3, 0}, 0.3f));
        // Tear down whatever a query finds, body or collider, while using the results.
        for (Collider* c : Physics::OverlapSphere({0, 0.3f, 0}, 1.0f)) {
            // The query sphere reaches down to y = -0.7 and so finds the ground as well, which
            // must survive for the balls to land on.
            if (c->gameObject()->name() == "Ground") continue;
            if (step % 2) {
                Destroy(c->attachedRigidbody());
            } else {
                Destroy(c->gameObject());
            }
            // The collider is used after Destroy, so this relies on destruction being deferred
            // past the loop.
            c->SetEnabled(false);
        }
        // A Ref tests false once its body is gone, so a front ball that already died is skipped.
        if (step % 5 == 0 && made.front()) Destroy(made.front()->gameObject());
    };
    Step(120);
    EXPECT_GT(step, 90);
    int alive = 0;
    // Balls start at y = 3 and are caught near y = 1.6, so the latest ones are still falling and
    // alive.
    for (auto& r : made) alive += r ? 1 : 0;
    EXPECT_GT(alive, 0);
    EXPECT_LT(alive, step);
}

TEST_F(PhysicsLifecycleTest, RagdollMadeInOneFrameFallsApart) {
    // A unit: a running body at the root, a torso and a leg below it.
    Ground();
    Rigidbody* runner = Unit({0, 0, 0});
    GameObject* torso = GameObject::Create("Torso", runner->transform());
    torso->transform()->SetLocalPosition({0, 1.5f, 0});
    torso->AddComponent<BoxCollider>()->SetSize({0.8f, 0.6f, 1.4f});
    GameObject* leg = GameObject::Create("Leg", torso->transform());
    leg->transform()->SetLocalPosition({0, -0.7f, 0.4f});
    leg->AddComponent<BoxCollider>()->SetSize({0.2f, 0.8f, 0.2f});
    Step(5);
    // A collider without a body of its own belongs to the body above it in the hierarchy, here two
    // levels up.
    EXPECT_EQ(leg->GetComponent<BoxCollider>()->attachedRigidbody(), runner);

    // Every part gets a body, the leg hangs from the torso, the running body goes.
    auto* torsoBody = torso->AddComponent<Rigidbody>();
    torsoBody->SetMass(35);
    auto* legBody = leg->AddComponent<Rigidbody>();
    legBody->SetMass(35);
    auto* joint = leg->AddComponent<HingeJoint>();
    joint->SetConnectedBody(torsoBody);
    // The top of the leg: its box is 0.8 high. In the torso's space that is y = -0.7 + 0.4 = -0.3,
    // the torso's underside.
    joint->SetAnchor({0, 0.4f, 0});
    JointLimits l = joint->limits();
    l.min = 0;
    l.max = 50;
    joint->SetLimits(l);
    joint->SetUseLimits(true);
    Destroy(runner);
    // On 35 mass this alone is worth about 3.4 sideways and 6.3 upward; the joint makes the leg
    // share it.
    torsoBody->AddForce({120, 222, 0}, ForceMode::Impulse);
    Step(120);
    EXPECT_EQ(leg->GetComponent<BoxCollider>()->attachedRigidbody(), legBody);
    EXPECT_LT(torso->transform()->position().y, 1.0f);
    EXPECT_GT(torso->transform()->position().x, 1.0f);
    EXPECT_LT(Vector3::Distance(leg->transform()->TransformPoint({0, 0.4f, 0}),
                                torso->transform()->TransformPoint({0, -0.3f, 0.4f})),
              0.05f);
}

TEST_F(PhysicsLifecycleTest, DeactivatedObjectsLeaveAndReturn) {
    Ground();
    Rigidbody* rb = DynamicSphere({0, 3, 0}, 0.5f);
    rb->gameObject()->SetActive(false);
    Step(60);
    EXPECT_EQ(rb->position().y, 3.0f);
    // An inactive object must also vanish from queries, not just stop falling.
    EXPECT_TRUE(Physics::OverlapSphere({0, 3, 0}, 0.1f).empty());
    rb->gameObject()->SetActive(true);
    Step(120);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsLifecycleTest, KinematicSwitchKeepsTheBodyInPlace) {
    Rigidbody* rb = DynamicSphere({0, 3, 0}, 0.5f);
    rb->SetIsKinematic(true);
    Step(30);
    EXPECT_EQ(rb->position().y, 3.0f);
    rb->SetIsKinematic(false);
    Step(30);
    EXPECT_LT(rb->position().y, 2.5f);
}

TEST_F(PhysicsLifecycleTest, WithoutTheWorldABodyReportsIt) {
    // The old engine is torn down before the next is built, and physics::Install is not called for
    // the new one.
    engine.reset();
    engine = std::make_unique<Engine>();
    GameObject::Create("Lonely")->AddComponent<Rigidbody>();
    EXPECT_TRUE(Log::Contains("Rigidbody on 'Lonely' needs the physics world"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

}  // namespace
}  // namespace physics_test
