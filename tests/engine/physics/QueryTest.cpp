/*
 * Checks raycasts, sphere and capsule overlaps, layer masks and ignored layer pairs against a
 * small fixed scene. SetUp lays out three static boxes and a two-part body, and the tests compare
 * the returned colliders by pointer, often including their order. Expected distances follow from
 * the box faces and sphere radii. Queries read the physics world, so tests that move objects step
 * it with Simulate or call SyncTransforms before asking again.
 */
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using namespace engine;

// A row of boxes along +X at x = 2, 4, 6 (size 1), the middle one on layer 8, and a
// body with two child colliders at x = 10.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // With size 1 the boxes cover x = 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5; the distances
        // expected below come from these faces.
        for (int i = 0; i < 3; ++i) boxes.push_back(StaticBox({2.0f + 2 * i, 0, 0}, {1, 1, 1}));
        boxes[1]->SetLayer(8);
        GameObject* root = GameObject::Create("Body");
        root->transform()->SetPosition({10, 0, 0});
        // parts[0] sits at z = -1 and parts[1] at z = 1. Both exist before the body is added to
        // their parent, so the body has to pick up colliders that are already there.
        for (float z : {-1.0f, 1.0f}) {
            GameObject* part = GameObject::Create("Part", root->transform());
            part->transform()->SetLocalPosition({0, 0, z});
            parts.push_back(part->AddComponent<SphereCollider>());
        }
        body = root->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
    }
    Collider* BoxCol(int i) { return boxes[static_cast<size_t>(i)]->GetComponent<BoxCollider>(); }

    std::vector<GameObject*> boxes;
    std::vector<SphereCollider*> parts;
    Rigidbody* body = nullptr;
};

TEST_F(QueryTest, RaycastReportsTheNearestHit) {
    RaycastHit hit;
    // The direction has length 2 but the distance below is 1.5, so distances are in world units
    // and not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit.collider, BoxCol(0));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.transform(), boxes[0]->transform());
    // The range ends 0.1 short of the face at x = 1.5. Below, a zero direction counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(QueryTest, RaycastHonoursTheLayerMask) {
    RaycastHit hit;
    const uint32_t onlyEight = LayerMask::Bit(8);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, onlyEight));
    EXPECT_EQ(hit.collider, BoxCol(1));
    // Starting at x = 3 leaves the first box behind, and the inverted mask skips the middle one,
    // so the third is nearest.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {1, 0, 0}, hit, 100, ~onlyEight));
    EXPECT_EQ(hit.collider, BoxCol(2));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Bit(9)));
}

TEST_F(QueryTest, RaycastFindsTheChildColliderOfABody) {
    RaycastHit hit;
    // Straight down onto the sphere at z = 1. The hit names the child's collider but the parent's
    // body.
    ASSERT_TRUE(Physics::Raycast({10, 5, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, parts[1]);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
}

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    // The ray runs along z = 0 and passes between the body's spheres, which end at z = -0.5 and
    // 0.5, so three hits are expected and not five.
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[static_cast<size_t>(i)].collider, BoxCol(i));
    // A range of 4 reaches the faces at 1.5 and 3.5 but not the one at 5.5.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 4.0f).size(), 2u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, ~LayerMask::Bit(8)).size(), 2u);
    // Through both parts of the body.
    hits = Physics::RaycastAll({10, 0, -5}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, parts[0]);
    EXPECT_EQ(hits[1].collider, parts[1]);
}

TEST_F(QueryTest, OverlapSphereFindsExactlyWhatItTouchesNearestFirst) {
    struct Case {
        Vector3 center;
        float radius;
        uint32_t mask;
        std::vector<int> expected;  // box indices; 10, 11 are the body's parts
    };
    // Order goes by distance from the centre to the surface. From x = 4.2 the third box is 5.5 -
    // 4.2 = 1.3 away and the first 4.2 - 2.5 = 1.7, so radius 1.75 gives 1, 2, 0. From z = 0.3 the
    // spheres are 0.2 and 0.8 away, which puts part 11 before part 10.
    const Case cases[] = {
        {{4, 0, 0}, 0.2f, LayerMask::kEverything, {1}},
        {{4, 0, 0}, 1.4f, LayerMask::kEverything, {1}},        // 1.5 would reach the others
        {{4, 0, 0}, 1.6f, LayerMask::kEverything, {1, 0, 2}},  // ties by creation order
        {{4.2f, 0, 0}, 1.75f, LayerMask::kEverything, {1, 2, 0}},
        {{4, 0, 0}, 1.6f, ~LayerMask::Bit(8), {0, 2}},
        {{10, 0, 0}, 0.6f, LayerMask::kEverything, {10, 11}},
        {{10, 0, 0.3f}, 0.9f, LayerMask::kEverything, {11, 10}},
        {{10, 3, 0}, 1, LayerMask::kEverything, {}},
    };
    for (const Case& c : cases) {
        std::vector<Collider*> expected;
        for (int i : c.expected)
            expected.push_back(i >= 10 ? static_cast<Collider*>(parts[static_cast<size_t>(i - 10)])
                                       : BoxCol(i));
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, c.mask), expected)
            << c.center.x << "," << c.center.z << " r " << c.radius;
    }
    // A negative radius finds nothing, even with its centre inside a box.
    EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, -1).empty());
}

TEST_F(QueryTest, OverlapCapsuleSweepsItsSegment) {
    // A vertical capsule above the boxes touches nothing; lying along X it touches all.
    EXPECT_TRUE(Physics::OverlapCapsule({4, 1, 0}, {4, 3, 0}, 0.45f).empty());
    // The lower cap now reaches y = 0.6 - 0.45 = 0.15, below the box top at 0.5. In the case
    // before it stopped at 0.55 and missed by 0.05.
    EXPECT_EQ(Physics::OverlapCapsule({4, 0.6f, 0}, {4, 3, 0}, 0.45f),
              std::vector<Collider*>{BoxCol(1)});
    std::vector<Collider*> all = Physics::OverlapCapsule({1, 0, 0}, {7, 0, 0}, 0.1f);
    EXPECT_EQ(all, (std::vector<Collider*>{BoxCol(0), BoxCol(1), BoxCol(2)}));
    // With both ends at one point the capsule is a sphere and must still work.
    EXPECT_EQ(Physics::OverlapCapsule({2, 0, 0}, {2, 0, 0}, 0.1f),
              std::vector<Collider*>{BoxCol(0)});
    EXPECT_EQ(Physics::OverlapCapsule({1, 0, 0}, {7, 0, 0}, 0.1f, LayerMask::Bit(8)),
              std::vector<Collider*>{BoxCol(1)});
}

TEST_F(QueryTest, DyingCollidersAreNotReported) {
    // Queries have to skip the box as soon as Destroy is called; the Step further down then checks
    // that the count stays the same once a frame has passed.
    Destroy(boxes[0]);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, BoxCol(1));
    EXPECT_EQ(Physics::OverlapCapsule({1, 0, 0}, {7, 0, 0}, 0.1f).size(), 2u);
    Step(1);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 2u);
}

TEST_F(QueryTest, QueriesSeeBodiesWhereTheLastStepLeftThem) {
    // 250 units per second over one step of 0.02 is 5 units.
    body->SetVelocity({0, 0, 250});
    Simulate(1);  // the parts move from z = -1 and 1 to 4 and 6
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 1}, 0.1f).empty());
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 4}, 0.1f).size(), 1u);
    body->transform()->SetPosition({20, 0, 0});
    // Hands the changed transform to the physics world without a step; the query after it must
    // find the part at its new place.
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({20, 0, 1}, 0.1f).size(), 1u);
}

TEST_F(QueryTest, IgnoredLayerPairsPassThroughEachOther) {
    Ground();
    Rigidbody* a = DynamicBox({20, 2, 0}, {1, 1, 1}, "A");
    Rigidbody* b = DynamicBox({22, 2, 0}, {1, 1, 1}, "B");
    b->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    // The pair was set as (0, 9) and is read as (9, 0): its order does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    Simulate(60);
    EXPECT_NEAR(a->position().y, 0.5f, 0.02f);
    EXPECT_LT(b->position().y, -1.0f);
    // Layer 40 is out of range; the call must log an error naming both values.
    Physics::IgnoreLayerCollision(40, 0);
    EXPECT_TRUE(Log::Contains("IgnoreLayerCollision: layers must be 0..31, got 40 and 0"));
}

// Statics on a layer that collides with nothing leave the stepped world (they cost no
// step) but every query still finds them, nearest first among the rest; back on a layer
// that collides they stop bodies again.
TEST_F(QueryTest, StaticsThatCollideWithNothingAreStillFoundByQueries) {
    // Includes layer 12 itself, so no pair is left that could collide.
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(12, other);
    GameObject* resting = StaticBox({20, 3, 0}, {2, 1, 2}, "Resting");
    resting->SetLayer(12);
    Physics::SyncTransforms();
    Collider* restingBox = resting->GetComponent<BoxCollider>();
    Rigidbody* falling = DynamicBox({20, 6, 0}, {1, 1, 1}, "Falling");
    Simulate(60);
    // The box top at 3.5 would have held the body at y = 4. In 60 steps it drops about 7.2, to
    // near y = -1.2.
    EXPECT_LT(falling->position().y, 2.0f);  // fell through it
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, restingBox);
    // From y = 10 down to the top face at 3.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    // Resting is above this ray and the fallen box already below it, so the row's three boxes
    // remain.
    EXPECT_EQ(hits.size(), 3u);
    resting->transform()->SetPosition({8, 0, 0});  // past the third box
    Physics::SyncTransforms();
    hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[2].collider, BoxCol(2));
    EXPECT_EQ(hits[3].collider, restingBox);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Bit(12)));
    EXPECT_EQ(hit.collider, restingBox);
    // The box is 2 wide, so its near face is at x = 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    EXPECT_EQ(Physics::OverlapSphere({8, 0, 0}, 0.2f), std::vector<Collider*>{restingBox});
    resting->transform()->SetPosition({30, 3, 0});
    // Moving it and changing its layer are both left for the next Simulate to pick up, with no
    // SyncTransforms in between.
    resting->SetLayer(0);
    Rigidbody* stopped = DynamicBox({30, 6, 0}, {1, 1, 1}, "Stopped");
    Simulate(60);
    // Top face at 3.5 plus half the falling box.
    EXPECT_NEAR(stopped->position().y, 4.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
