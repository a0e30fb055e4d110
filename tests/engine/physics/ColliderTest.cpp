/*
 * Checks how colliders attach to bodies, take their shape and answer rays. Tests build a small
 * scene from fixture helpers or by hand, advance it with Simulate, and compare positions,
 * attachedRigidbody and Raycast hits with values worked out from the geometry. A collider belongs
 * to the body on its own object or on a parent, and is static without one. Some changes are read
 * back at once and others after a Simulate step, so the place of those calls in a test matters.
 */
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using namespace engine;

using ColliderTest = PhysicsTest;

// A body at the root with two box colliders on children, left and right of it.
struct Dumbbell {
    // The three pointers refer to components owned by their game objects, so they are valid only
    // while those objects live.
    Rigidbody* body;
    BoxCollider* left;
    BoxCollider* right;
};

// With the default size of 1 the boxes cover x from -1.5 to -0.5 and from 0.5 to 1.5 around the
// root, leaving a gap in the middle. The Rigidbody is added last, so it has to pick up colliders
// that already exist on the children.
Dumbbell MakeDumbbell(Vector3 position, float rightSize = 1) {
    GameObject* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition(position);
    GameObject* l = GameObject::Create("Left", root->transform());
    l->transform()->SetLocalPosition({-1, 0, 0});
    GameObject* r = GameObject::Create("Right", root->transform());
    r->transform()->SetLocalPosition({1, 0, 0});
    auto* left = l->AddComponent<BoxCollider>();
    auto* right = r->AddComponent<BoxCollider>();
    right->SetSize({rightSize, rightSize, rightSize});
    return {root->AddComponent<Rigidbody>(), left, right};
}

TEST_F(ColliderTest, ChildCollidersMakeOneCompoundBody) {
    Ground();
    Dumbbell d = MakeDumbbell({0, 3, 0});
    // Read before any simulation step: the link from a collider to its body is already in place
    // once the body has been added.
    EXPECT_EQ(d.left->attachedRigidbody(), d.body);
    EXPECT_EQ(d.right->attachedRigidbody(), d.body);
    Simulate(150);
    // It lands flat on both boxes, level, and the children move with it.
    EXPECT_NEAR(d.body->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(d.left->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(d.right->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(
        Vector3::Distance(d.left->transform()->position(), d.right->transform()->position()), 2.0f,
        1e-3f);
}

TEST_F(ColliderTest, CentreOfMassIsTheVolumeWeightedCentre) {
    Dumbbell d = MakeDumbbell({0, 3, 0}, 2);  // right box has 8 times the volume
    Simulate(1);
    // Each box counts by its volume at its x offset: (-1 * 1 + 1 * 8) / 9 is about 0.778. The step
    // before the check lets the body fall a little, which changes y but not x.
    const float expected = (-1 * 1.0f + 1 * 8.0f) / 9.0f;
    EXPECT_NEAR(d.body->worldCenterOfMass().x, expected, 1e-3f);
    // A push through the centre of mass does not turn it.
    d.body->SetUseGravity(false);
    // The centre is read again at the moment of the push because the body has moved since. A force
    // line that misses it would add spin and fail the check below.
    d.body->AddForceAtPosition({0, 0, 10}, d.body->worldCenterOfMass(), ForceMode::Impulse);
    Simulate(10);
    EXPECT_LT(d.body->angularVelocity().magnitude(), 1e-4f);
}

TEST_F(ColliderTest, ChildWithItsOwnBodyIsNotPartOfTheParent) {
    Dumbbell d = MakeDumbbell({0, 3, 0});
    auto* own = d.right->gameObject()->AddComponent<Rigidbody>();
    EXPECT_EQ(d.left->attachedRigidbody(), d.body);
    EXPECT_EQ(d.right->attachedRigidbody(), own);
    // Gravity is turned off for the parent alone, so the two halves must part: the left box stays
    // at y = 3 while the right one falls with its own body.
    d.body->SetUseGravity(false);
    Simulate(20);
    EXPECT_NEAR(d.left->transform()->position().y, 3, 1e-4f);
    EXPECT_LT(d.right->transform()->position().y, 2.9f);  // it falls alone
    // Removing its body hands the collider back to the parent.
    DestroyImmediate(own);
    Simulate(1);
    EXPECT_EQ(d.right->attachedRigidbody(), d.body);
}

TEST_F(ColliderTest, ColliderWithoutABodyIsStaticAndStops) {
    Ground();
    Rigidbody* ball = DynamicSphere({0, 2, 0}, 0.5f);
    Simulate(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, DisabledColliderLeavesTheWorld) {
    GameObject* ground = Ground();
    Rigidbody* ball = DynamicSphere({0, 2, 0}, 0.5f);
    Simulate(50);
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    // Aimed at z = 3 so that the ray passes beside the ball and can meet only the ground. No step
    // runs between the switch and the query, so disabling must take effect for rays at once.
    EXPECT_FALSE(Physics::Raycast({0, 5, 3}, Vector3::down(), 10));
    Simulate(50);
    // The ball had come to rest on the ground, so taking the support away must also set a resting
    // body moving again.
    EXPECT_LT(ball->position().y, -1.0f);
    ground->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 3}, Vector3::down(), 10));
}

TEST_F(ColliderTest, SizeAndScaleChangesReshapeTheCollider) {
    GameObject* box = StaticBox({0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    // The top face lies at half the height: 0.5 for a size of 1, then 2 for a size of 4. The new
    // size is visible to the ray without a step.
    box->GetComponent<BoxCollider>()->SetSize({1, 4, 1});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    // Scale multiplies the size, so the height is 4 * 2 = 8 and the top is at 4. This change gets
    // one step before the ray is cast.
    box->transform()->SetLocalScale({1, 2, 1});
    Simulate(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);
}

TEST_F(ColliderTest, ShapesTable) {
    struct Case {
        const char* name;
        float x;
        float topAt;  // where a downward ray at (x, 0.3) meets the shape
    };
    GameObject* s = GameObject::Create("Sphere");
    s->transform()->SetPosition({0, 0, 0});
    s->AddComponent<SphereCollider>()->SetRadius(0.75f);
    GameObject* c = GameObject::Create("Capsule");
    c->transform()->SetPosition({10, 0, 0});
    auto* cap = c->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    GameObject* lying = GameObject::Create("Lying");
    lying->transform()->SetPosition({20, 0, 0});
    auto* lcap = lying->AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along Z. The ray at z = 0.3 then meets its straight part, so
    // the top is simply centre height plus radius, 1 + 0.25.
    lcap->SetDirection(2);
    lcap->SetCenter({0, 1, 0});
    lcap->SetRadius(0.25f);
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->transform()->SetPosition({28, 0, -2});
    // Nine heights in a 3 by 3 grid with cells of 2 make a peak of height 2 at world (30, 0),
    // given as x and z.
    mesh->AddComponent<MeshCollider>()->SetHeightField(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0}, 2);
    // The ray runs 0.3 off the centre line. The sphere gives sqrt(0.75² - 0.3²), about 0.687, and
    // the capsule's cap, centred at y = 1, gives 1 + sqrt(0.5² - 0.3²) = 1.4. On the mesh the ray
    // is 0.6 and 0.3 from the peak, and both distances lower the surface, which holds for a cell
    // split along the diagonal that doesn't touch the peak.
    const Case cases[] = {{"Sphere", 0, 0.6873864f},
                          {"Capsule", 10, 1.4f},
                          {"Lying", 20, 1.25f},
                          {"Mesh", 30.6f, 2 - 0.6f - 0.3f}};
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({k.x, 10, 0.3f}, Vector3::down(), hit)) << k.name;
        EXPECT_NEAR(hit.point.y, k.topAt, 2e-3f) << k.name;
        EXPECT_EQ(hit.collider->gameObject()->name(), k.name);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(ColliderTest, BadMeshIsRefusedWithAnError) {
    GameObject* go = GameObject::Create("Prop");
    auto* mesh = go->AddComponent<MeshCollider>();
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    EXPECT_TRUE(Log::Contains("MeshCollider on 'Prop': index 2 (3) is outside the 3 vertices"));
    // Two indices can't form a triangle, and the next call passes three heights where a 2 by 2
    // grid needs four. Both are refused and leave the collider empty, so the ray finds nothing.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0}));
    EXPECT_FALSE(mesh->SetHeightField(2, 2, {0, 0, 0}, 1));
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, Vector3::down()));
    // A refusal is not final: the same component accepts a valid mesh later and becomes solid. The
    // ray at (0.2, 0.2) lies inside the triangle because 0.2 + 0.2 is less than 1.
    EXPECT_TRUE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_TRUE(Physics::Raycast({0.2f, 5, 0.2f}, Vector3::down()));
}

TEST_F(ColliderTest, ReparentedColliderJoinsItsNewBody) {
    Dumbbell d = MakeDumbbell({0, 3, 0});
    d.body->SetUseGravity(false);
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetPosition({0, 4, 0});
    auto* headBox = head->AddComponent<BoxCollider>();
    Simulate(1);
    EXPECT_EQ(headBox->attachedRigidbody(), nullptr);
    // The head keeps its place in the world when it gets a parent, and after the next step its
    // collider counts as part of that parent's body.
    head->transform()->SetParent(d.body->transform());
    Simulate(1);
    EXPECT_EQ(headBox->attachedRigidbody(), d.body);
    // The head now rides on the body.
    d.body->SetVelocity({1, 0, 0});
    // At a speed of 1, 50 steps carry the body 1 unit, which makes a step 0.02 seconds. The side
    // boxes are then centred at x = 0 and x = 2, so a ray at x = 1 can meet only the head.
    Simulate(50);
    EXPECT_NEAR(head->transform()->position().x, 1.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, headBox);
    EXPECT_EQ(hit.rigidbody, d.body);
}

TEST_F(ColliderTest, MovedChildColliderMovesWithinItsBody) {
    Dumbbell d = MakeDumbbell({0, 3, 0});
    d.body->SetUseGravity(false);
    Simulate(1);
    d.right->transform()->SetLocalPosition({3, 0, 0});
    Simulate(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, d.right);
    // The old place must be empty, or the body would keep a stale copy of the box at x = 1. The
    // scene has no ground, so a miss really means nothing is there.
    EXPECT_FALSE(Physics::Raycast({1, 10, 0}, Vector3::down(), 20));
}

}  // namespace
}  // namespace physics_test
