/*
 * Checks the transform hierarchy and the maths under it: world poses through a scaled and turned
 * parent, child order and lookup by path, and conversions between Euler angles, quaternions and
 * matrices. Results are mostly compared component by component within a tolerance, since rotations
 * leave small rounding errors.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns local forward (+Z) into world +X; scale 2 doubles the offset.
    ExpectNear(c->transform()->position(), {12, 0, 0});
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    // The way back: 12 - 10 leaves 2, the inverse yaw turns +X into +Z, and dividing by the scale
    // gives 1.
    ExpectNear(p->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(p->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
    // Detaching keeps the world pose, so the parent's scale of 2 moves into the child's local
    // scale.
    c->transform()->SetParent(nullptr);
    ExpectNear(c->transform()->position(), {12, 0, 0});
    ExpectNear(c->transform()->localScale(), {2, 2, 2});
}

TEST_F(TransformTest, ChildrenAreOrderedAndFoundByPath) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("PausePanel", root->transform());
    GameObject* a = GameObject::Create("resume", panel->transform());
    GameObject* b = GameObject::Create("goToMenu", panel->transform());
    EXPECT_EQ(root->transform()->Find("PausePanel/goToMenu"), b->transform());
    EXPECT_EQ(root->transform()->Find("PausePanel/missing"), nullptr);
    EXPECT_EQ(root->transform()->Find(""), nullptr);
    EXPECT_EQ(panel->transform()->GetChild(0), a->transform());
    EXPECT_EQ(panel->transform()->GetChild(2), nullptr);
    EXPECT_EQ(panel->transform()->GetChild(-1), nullptr);
    // Moving b to the front pushes a from index 0 to 1.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // a is a descendant of root, so this would close a loop; the call is refused and root stays
    // without a parent.
    root->transform()->SetParent(a->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr) << "no cycles";
}

TEST(MathTest, EulerAnglesRoundTripAndLookRotationPointsForward) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 45, 5}}) {
        // Angles come back in the 0 to 360 range, as 350 and 270 show. The tolerance is in degrees
        // and looser than the one for positions.
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        ExpectNear(back, e, 1e-2f);
    }
    // The direction need not have unit length: the rotated forward vector is compared with its
    // normalized form.
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    // Unequal scale factors and a turn about all three axes make the inverse undo translation,
    // rotation and scale together.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({5, 6, 7})), {5, 6, 7});
}

}  // namespace
