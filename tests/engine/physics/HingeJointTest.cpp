#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {
namespace {

using namespace engine;

using HingeJointTest = PhysicsTest;

// Hinge limits are soft: a part driven hard against one (here: a chain hitting the
// ground) goes past it by up to about a quarter of a radian before it is pulled back.
constexpr float kLimitTolerance = 15.0f;

// Turn of `b` relative to `a` about the Z axis, in degrees.
float TurnAboutZ(const Transform& a, const Transform& b) {
    Quaternion q = Quaternion::Inverse(a.rotation()) * b.rotation();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return 2 * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
}

HingeJoint* Hinge(Rigidbody* body, Rigidbody* connected, Vector3 anchor) {
    auto* joint = body->gameObject()->AddComponent<HingeJoint>();
    joint->SetAxis({0, 0, 1});
    joint->SetAnchor(anchor);
    joint->SetConnectedBody(connected);
    JointLimits limits = joint->limits();
    limits.min = 0;
    limits.max = 50;
    joint->SetLimits(limits);
    joint->SetUseLimits(true);
    return joint;
}

TEST_F(HingeJointTest, ChainFallsStaysJoinedAndWithinItsLimits) {
    Ground();
    std::vector<Rigidbody*> parts;
    std::vector<HingeJoint*> joints;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* part = DynamicBox({1.05f * i, 3, 0}, {1, 0.2f, 0.2f}, "Part");
        part->SetMass(10);
        if (i > 0) joints.push_back(Hinge(part, parts.back(), {-0.525f, 0, 0}));
        parts.push_back(part);
    }
    // Fling the tail so that the chain folds hard against its limits as it falls.
    parts[2]->SetAngularVelocity({0, 0, 10});
    parts[0]->SetAngularVelocity({0, 0, -4});
    float lowest = 0, highest = 0;
    for (int i = 0; i < 200; ++i) {
        Simulate(1);
        for (size_t k = 0; k < joints.size(); ++k) {
            const Transform* prev = parts[k]->transform();
            const Transform* self = parts[k + 1]->transform();
            const float gap = Vector3::Distance(prev->TransformPoint({0.525f, 0, 0}),
                                                self->TransformPoint({-0.525f, 0, 0}));
            ASSERT_LT(gap, 0.05f) << "joint " << k << " step " << i;
            const float angle = joints[k]->angle();
            ASSERT_NEAR(angle, TurnAboutZ(*prev, *self), 1.0f) << "joint " << k << " step " << i;
            ASSERT_GE(angle, -kLimitTolerance) << "joint " << k << " step " << i;
            ASSERT_LE(angle, 50 + kLimitTolerance) << "joint " << k << " step " << i;
            lowest = std::min(lowest, angle);
            highest = std::max(highest, angle);
        }
    }
    EXPECT_GT(highest, 35.0f);                // the limits were really reached
    EXPECT_LT(parts[0]->position().y, 0.5f);  // and it fell to the ground
}

TEST_F(HingeJointTest, LimitsStopATurnAtEitherEnd) {
    struct Case {
        float spin;  // radians per second about the axis
        bool useLimits;
        float lowest, highest;  // the angle must stay in [lowest, highest]
    };
    const Case cases[] = {
        {+6, true, -1, 50 + kLimitTolerance},
        // Pushed back out of the lower limit, it then drifts freely inside the range.
        {-6, true, -kLimitTolerance, 50 + kLimitTolerance},
        {+6, false, -180, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spin " << c.spin << " limits " << c.useLimits);
        Rigidbody* door = DynamicBox({0, 5, 0}, {1, 2, 0.1f}, "Door");
        door->SetUseGravity(false);
        HingeJoint* hinge = Hinge(door, nullptr, {-0.5f, 0, 0});
        hinge->SetUseLimits(c.useLimits);
        Simulate(1);
        door->SetAngularVelocity({0, 0, c.spin});
        float highest = -180, lowest = 180;
        for (int i = 0; i < 60; ++i) {
            Simulate(1);
            highest = std::max(highest, hinge->angle());
            lowest = std::min(lowest, hinge->angle());
            // Pinned to the world at its anchor.
            ASSERT_LT(
                Vector3::Distance(door->transform()->TransformPoint({-0.5f, 0, 0}), {-0.5f, 5, 0}),
                0.05f);
        }
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LE(highest, c.highest);
        if (c.useLimits && c.spin > 0) {
            EXPECT_GT(highest, 40.0f);
        }
        if (!c.useLimits) {
            EXPECT_GT(highest, 90.0f);
        }
        DestroyImmediate(door->gameObject());
    }
}

TEST_F(HingeJointTest, ChangingOnlyTheRangeKeepsTheOtherLimitSettings) {
    Rigidbody* door = DynamicBox({0, 5, 0}, {1, 2, 0.1f}, "Door");
    auto* hinge = door->gameObject()->AddComponent<HingeJoint>();
    hinge->SetLimits({-10, 10, 0.4f});
    JointLimits l = hinge->limits();
    l.min = 50;  // given the wrong way round
    l.max = 0;
    hinge->SetLimits(l);
    EXPECT_EQ(hinge->limits().min, 0);
    EXPECT_EQ(hinge->limits().max, 50);
    EXPECT_FLOAT_EQ(hinge->limits().bounciness, 0.4f);
}

TEST_F(HingeJointTest, JointWithoutItsOwnBodyIsReported) {
    GameObject* go = GameObject::Create("Loose");
    go->AddComponent<HingeJoint>();
    Simulate(2);
    EXPECT_TRUE(Log::Contains("HingeJoint on 'Loose' needs an enabled Rigidbody on its object"));
}

TEST_F(HingeJointTest, LosingTheConnectedBodyPinsThePartWhereItIs) {
    Rigidbody* a = DynamicBox({0, 5, 0}, {1, 0.2f, 0.2f}, "A");
    Rigidbody* b = DynamicBox({1.05f, 5, 0}, {1, 0.2f, 0.2f}, "B");
    a->SetUseGravity(false);
    Hinge(b, a, {-0.525f, 0, 0});
    Simulate(10);
    const Vector3 anchor = b->transform()->TransformPoint({-0.525f, 0, 0});
    Destroy(a->gameObject());
    Step(1);
    Simulate(30);
    EXPECT_LT(Vector3::Distance(b->transform()->TransformPoint({-0.525f, 0, 0}), anchor), 0.05f);
}

}  // namespace
}  // namespace physics_test
