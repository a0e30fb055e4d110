/*
 * Checks how a Rigidbody moves: frozen axes, drag, forces, gravity, MovePosition, pushes,
 * teleports, sleep and repeatability. The tests call Simulate, which steps the physics world
 * alone, so the elapsed time is exactly the number of steps times dt and results can be compared
 * with hand-worked numbers. Many use Unit, the fixture's upright capsule with frozen height and
 * rotation. MovePosition, Push and forces act on the step that follows them, so loops that drive a
 * body issue them again before each Simulate.
 */
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

using namespace engine;

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FrozenHeightAndRotationHoldWhenPushedAndHit) {
    Ground();
    Rigidbody* unit = Unit({0, 0.3f, 0});
    unit->SetUseGravity(true);  // even gravity cannot move a frozen height
    // A yaw other than zero shows that the freeze holds the current rotation and does not reset
    // it.
    unit->transform()->SetEulerAngles({0, 30, 0});
    // Placed 0.4 off the unit's centre line, so that the hit would spin a body that was free to
    // turn.
    Rigidbody* rammer = DynamicBox({-3, 1, 0.4f}, {1, 1, 1}, "Rammer");
    rammer->SetUseGravity(false);
    rammer->SetMass(200);
    rammer->SetVelocity({8, 0, 0});
    Simulate(1);
    // The impulse has an upward part and acts away from the centre, so it tries to both lift and
    // turn the unit. Sideways it is worth 300 / 70, about 4.3 along z.
    unit->AddForceAtPosition({0, 500, 300}, unit->position() + Vector3{0.5f, 1.5f, 0},
                             ForceMode::Impulse);
    unit->AddTorque({50, 50, 50}, ForceMode::Impulse);
    for (int i = 0; i < 150; ++i) {
        Simulate(1);
        // Tested after each step, because a drift that is corrected later would not show at the
        // end.
        ASSERT_NEAR(unit->position().y, 0.3f, 1e-4f) << "step " << i;
        ASSERT_LT(Quaternion::Angle(unit->rotation(), Quaternion::Euler(0, 30, 0)), 0.01f);
        ASSERT_EQ(unit->velocity().y, 0.0f);
        ASSERT_EQ(unit->angularVelocity().sqrMagnitude(), 0.0f);
    }
    // It did get pushed along the free axes.
    EXPECT_GT(unit->position().x, 0.5f);
    EXPECT_GT(unit->position().z, 0.5f);
}

TEST_F(RigidbodyTest, DragBrakesByTheDocumentedFactor) {
    struct Case {
        float drag;
        float dt;
    };
    for (Case c : {Case{0, kStep}, Case{3, kStep}, Case{3, 0.01f}, Case{0.5f, kStep}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << " dt " << c.dt);
        Rigidbody* rb = DynamicSphere({0, 5, 0}, 0.5f);
        rb->SetUseGravity(false);
        rb->SetDrag(c.drag);
        rb->SetVelocity({5, 0, 0});
        // The expected motion is worked out in double so that its own rounding stays far below the
        // tolerance.
        double v = 5, x = 0;
        for (int i = 0; i < 50; ++i) {
            Simulate(1, c.dt);
            // Drag 3 at dt 0.02 keeps 1 / 1.06, about 0.943, of the speed in each step. The
            // position then advances with the already reduced speed, so these two lines must stay
            // in this order.
            v *= 1.0 / (1.0 + c.drag * c.dt);
            x += v * c.dt;
        }
        EXPECT_NEAR(rb->velocity().x, v, 1e-3 * 5);
        EXPECT_NEAR(rb->position().x, x, 1e-3 * 5);
        // The next case puts its ball at the same spot, so this one has to be gone before the
        // world is stepped again.
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, DragThreeStopsAUnitThatStopsPushing) {
    Rigidbody* unit = Unit({0, 0, 0});
    unit->SetVelocity({0, 0, 2.5f});
    Simulate(50);  // one second
    // 2.5 / 1.06^50 is about 0.136, and the distance covered sums to about 0.79, so both limits
    // are close to the real values.
    EXPECT_LT(unit->velocity().magnitude(), 0.15f);
    EXPECT_LT(unit->position().z, 1.0f);
}

TEST_F(RigidbodyTest, MovePositionReachesTheNextPositionInOneStep) {
    Ground();  // a unit standing on it feels no friction from it
    Rigidbody* unit = Unit({0, 0, 0});
    unit->MovePosition({0.3f, 5, -0.1f});  // the frozen height stays
    Simulate(1);
    // The whole 0.3 is covered in one step although the unit has drag 3: drag must not shorten a
    // move.
    EXPECT_NEAR(unit->position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(unit->position().z, -0.1f, 1e-4f);
    EXPECT_EQ(unit->position().y, 0.0f);
    // The move drives one step only; the body's own velocity is left as it was.
    EXPECT_EQ(unit->velocity().sqrMagnitude(), 0.0f);
    // Further steps without a new MovePosition must leave the unit where it is.
    Simulate(5);
    EXPECT_NEAR(unit->position().x, 0.3f, 1e-4f);
}

TEST_F(RigidbodyTest, MovePositionIntoAWallStopsAtTheWall) {
    Ground();
    StaticBox({3, 1, 0}, {1, 2, 10});  // its face is at x = 2.5
    Rigidbody* unit = Unit({0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        // The target is taken from the current position, so it stays 0.1 ahead and does not run
        // off behind the wall while the unit is blocked.
        unit->MovePosition(unit->position() + Vector3{0.1f, 0, 0});
        Simulate(1);
        // Contact is at x = 2.5 - 0.5 = 2.0; the limits allow 0.05 of overlap and 0.1 of gap.
        ASSERT_LT(unit->position().x, 2.05f) << "step " << i;
    }
    EXPECT_GT(unit->position().x, 1.9f);  // radius 0.5 against the face at 2.5
    EXPECT_NEAR(unit->position().z, 0, 1e-3f);
}

TEST_F(RigidbodyTest, HeightLockedUnitPassesOverLowPropsAndHitsThemWhenLowered) {
    Ground();
    StaticBox({3, 0.25f, 0}, {1, 0.5f, 4}, "Step");  // top at 0.5
    // The capsule's lowest point is at the unit's position, so 0.55 clears the top of the step by
    // 0.05.
    Rigidbody* unit = Unit({0, 0.55f, 0});
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            unit->MovePosition(unit->position() + Vector3{0.1f, 0, 0});
            Simulate(1);
        }
    };
    run(50);
    // 50 moves of 0.1 with nothing lost to the prop below.
    EXPECT_NEAR(unit->position().x, 5.0f, 1e-3f);
    unit->transform()->SetPosition({0, 0, 0});
    run(50);
    // Lowered to the ground, the capsule meets the face at x = 2.5 and stops one radius before it.
    EXPECT_NEAR(unit->position().x, 2.0f, 0.05f);
}

// A landscape whose hills rise far above the unit: over its flat part the unit glides
// along the triangles' edges, and a steep hill still stops it.
TEST_F(RigidbodyTest, HeightLockedUnitCrossesTheFlatOfALandscapeAndStopsAtAHill) {
    constexpr int kColumns = 24, kRows = 8;
    std::vector<float> heights(kColumns * kRows, 0.0f);
    // Heights are stored row by row along x. Columns 16 and up are 6 high, and with the land
    // starting at x = -2 column 16 lies at x = 14.
    for (int z = 0; z < kRows; ++z)
        for (int x = 16; x < kColumns; ++x) heights[static_cast<std::size_t>(z * kColumns + x)] = 6;
    GameObject* land = GameObject::Create("Land");
    land->transform()->SetPosition({-2, 0, -3.5f});
    ASSERT_TRUE(land->AddComponent<MeshCollider>()->SetHeightField(kColumns, kRows, heights, 1));
    Rigidbody* unit = Unit({0, 0, 0.3f});
    for (int i = 0; i < 120; ++i) {
        // The small z part makes the path slant across the grid, so the unit meets triangle edges
        // at changing places.
        unit->MovePosition(unit->position() + Vector3{0.05f, 0, 0.002f});
        Simulate(1);
    }
    // 120 moves of 0.05; catching on an edge would leave the unit short of 6.
    EXPECT_NEAR(unit->position().x, 6.0f, 0.01f);
    // These moves add up to 10 and would carry the unit to x = 16 if the hill did not stop it.
    for (int i = 0; i < 200; ++i) {
        unit->MovePosition(unit->position() + Vector3{0.05f, 0, 0});
        Simulate(1);
    }
    // The hill's foot is at x = 13 (the slope climbs from there to x = 14).
    EXPECT_GT(unit->position().x, 11.5f);
    EXPECT_LT(unit->position().x, 13.6f);
}

TEST_F(RigidbodyTest, UnitsPushEachOtherButNotThroughEachOther) {
    Rigidbody* a = Unit({0, 0, 0}, "A");
    Rigidbody* b = Unit({2, 0, 0}, "B");
    for (int i = 0; i < 60; ++i) {
        a->MovePosition(a->position() + Vector3{0.05f, 0, 0});
        Simulate(1);
        // Two radii make 1.0, so up to 0.1 of overlap is tolerated while A pushes.
        ASSERT_GT(b->position().x - a->position().x, 0.9f) << "step " << i;
    }
    EXPECT_GT(b->position().x, 2.5f);
}

// Bodies of the crowd pass through each other and meet everything else; a push moves a
// body by its offset over one step, stops at a wall and leaves no speed behind.
TEST_F(RigidbodyTest, CrowdBodiesPassEachOtherAndArePushedByHand) {
    struct Case {
        const char* name;
        bool moverInCrowd, standingInCrowd;
        // The standing body ends pushed along.
        bool pushed;
    };
    const std::vector<Case> cases = {
        {"both in the crowd", true, true, false},
        {"only the mover", true, false, true},
        {"only the one standing", false, true, true},
    };
    // Pairs from earlier cases are not removed, so each case gets its own row, 5 apart and well
    // away from the wall used later, which ends at z = 5.
    float z = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* a = Unit({0, 0, z}, "A");
        Rigidbody* b = Unit({2, 0, z}, "B");
        z += 5;
        a->SetInCrowd(c.moverInCrowd);
        b->SetInCrowd(c.standingInCrowd);
        for (int i = 0; i < 60; ++i) {
            a->MovePosition(a->position() + Vector3{0.05f, 0, 0});
            Simulate(1);
        }
        EXPECT_EQ(b->position().x > 2.5f, c.pushed);
        // Unhindered, A covers 60 * 0.05 = 3. Ending beyond 2.9 means that it went through B; when
        // B is in the way A has to fall short.
        EXPECT_EQ(a->position().x > 2.9f, !c.pushed);
    }
    StaticBox({3, 1, 0}, {1, 2, 10});  // its face is at x = 2.5
    Rigidbody* unit = Unit({0, 0, 0});
    unit->SetInCrowd(true);
    // With no move pending, the next position is the current one; MovePosition changes it at once,
    // before any step.
    EXPECT_EQ(unit->nextPosition().x, 0.0f);
    unit->MovePosition({0.1f, 0, 0});
    EXPECT_EQ(unit->nextPosition().x, 0.1f);
    unit->Push({0.2f, 0, 0});
    unit->Push({0.1f, 0, 0.1f});
    Simulate(1);
    // The move and both pushes add up: 0.1 + 0.2 + 0.1 along x and 0.1 along z.
    EXPECT_NEAR(unit->position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(unit->position().z, 0.1f, 1e-3f);
    EXPECT_LT(unit->velocity().magnitude(), 1e-3f);
    // The pending move and pushes are used up by the step.
    EXPECT_EQ(unit->nextPosition().x, unit->position().x);
    // These pushes ask for 4 units in total, far past the contact point at x = 2.0.
    for (int i = 0; i < 40; ++i) {
        unit->Push({0.1f, 0, 0});
        Simulate(1);
        ASSERT_LT(unit->position().x, 2.05f) << "step " << i;
    }
    EXPECT_GT(unit->position().x, 1.9f);
    // One step without a push shows whether pressing against the wall left any speed behind.
    Simulate(1);
    EXPECT_LT(unit->velocity().magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, KinematicMovePositionCarriesTheBodyAndPushes) {
    Rigidbody* pusher = DynamicBox({0, 1, 0}, {1, 1, 1}, "Pusher");
    pusher->SetIsKinematic(true);
    // The gap to the pusher's face is 1.2 - 0.5 - 0.5 = 0.2, so the first few moves touch nothing.
    Rigidbody* ball = DynamicSphere({1.2f, 1, 0}, 0.5f);
    ball->SetUseGravity(false);
    for (int i = 0; i < 20; ++i) {
        pusher->MovePosition(pusher->position() + Vector3{0.05f, 0, 0});
        Simulate(1);
    }
    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-4f);
    // The pusher's face ends at x = 1.5, which puts the ball's centre at about 2.0 or beyond. The
    // pusher moves at 0.05 / 0.02 = 2.5 units per second, and the ball must take on some of that
    // speed.
    EXPECT_GT(ball->position().x, 1.9f);
    EXPECT_GT(ball->velocity().x, 0.5f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirDefinitions) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for (10, 0, 0) on mass 2
    };
    // With mass 2 and a step of 0.02, Force gives 10 * 0.02 / 2 = 0.1 and Acceleration 0.2, as it
    // ignores mass. Impulse gives 10 / 2 = 5 without the step length, and VelocityChange adds the
    // full 10.
    for (Case c :
         {Case{ForceMode::Force, 10 * kStep / 2}, Case{ForceMode::Acceleration, 10 * kStep},
          Case{ForceMode::Impulse, 5}, Case{ForceMode::VelocityChange, 10}}) {
        Rigidbody* rb = DynamicSphere({0, 5, 0}, 0.5f);
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        Simulate(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Simulate(1);  // forces last one step
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceAtAnOffsetPointSpinsTheBody) {
    Rigidbody* rb = DynamicSphere({0, 5, 0}, 0.5f);
    rb->SetUseGravity(false);
    rb->AddForceAtPosition({0, 0, 1}, rb->position() + Vector3{1, 0, 0}, ForceMode::Impulse);
    Simulate(1);
    // An impulse of 1 giving a speed of 1 also pins the default mass to 1.
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    // r × F = (1, 0, 0) × (0, 0, 1) = (0, -1, 0).
    EXPECT_LT(rb->angularVelocity().y, -0.1f);
}

TEST_F(RigidbodyTest, GravityAndAShorterStepSimulateLessTime) {
    Rigidbody* a = DynamicSphere({0, 100, 0}, 0.5f, "A");
    Rigidbody* b = DynamicSphere({5, 100, 0}, 0.5f, "B");
    b->SetUseGravity(false);
    Simulate(10, 0.01f);
    // Ten steps of 0.01 make 0.1 seconds, and 9.81 * 0.1 = 0.981.
    EXPECT_NEAR(a->velocity().y, -0.981f, 1e-4f);
    EXPECT_EQ(b->position().y, 100.0f);
    world->SetGravity({0, 0, 0});
    Simulate(10);
    // Without gravity the speed already gained is kept, neither growing nor reset.
    EXPECT_NEAR(a->velocity().y, -0.981f, 1e-4f);
    world->SetGravity({2, 0, 0});
    Simulate(10);
    // The new gravity acts for ten steps of 0.02: 2 * 0.2 = 0.4.
    EXPECT_NEAR(a->velocity().x, 0.4f, 1e-4f);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBody) {
    Rigidbody* rb = DynamicSphere({0, 5, 0}, 0.5f);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Simulate(1);
    rb->transform()->SetPosition({10, 2, 3});
    Simulate(1);
    // The step starts from the new place and still moves the body on by one step of its velocity,
    // 1 * 0.02.
    EXPECT_NEAR(rb->position().x, 10 + kStep, 1e-4f);
    EXPECT_NEAR(rb->position().y, 2, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);  // a teleport keeps the velocity
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndWakesWhenDriven) {
    Ground();
    Rigidbody* rb = DynamicBox({0, 0.5f, 0}, {1, 1, 1});
    EXPECT_FALSE(rb->IsSleeping());
    Simulate(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    // The force must wake the body at once, before any step has run.
    EXPECT_FALSE(rb->IsSleeping());
    Simulate(5);
    EXPECT_GT(rb->position().z, 0.05f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // Putting a body to sleep clears its velocity, so waking it later does not resume an old
    // motion.
    EXPECT_EQ(rb->velocity().sqrMagnitude(), 0.0f);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, DrivenUnitNeverFallsAsleep) {
    Rigidbody* unit = Unit({0, 0, 0});
    for (int i = 0; i < 300; ++i) {
        // Just 0.05 units per second, slow enough to be taken for rest. If the unit dozed off,
        // moves would be lost and it would end short of 300 * 0.001 = 0.3.
        unit->MovePosition(unit->position() + Vector3{0, 0, 0.001f});
        Simulate(1);
    }
    EXPECT_FALSE(unit->IsSleeping());
    EXPECT_NEAR(unit->position().z, 0.3f, 1e-3f);
}

TEST_F(RigidbodyTest, DetectCollisionsOffPassesThrough) {
    Ground();
    Rigidbody* rb = DynamicBox({0, 2, 0}, {1, 1, 1});
    rb->SetDetectCollisions(false);
    Simulate(60);
    // With contacts the box would rest at y = 0.5.
    EXPECT_LT(rb->position().y, -1.0f);
}

TEST_F(RigidbodyTest, SameInputsGiveTheSameResults) {
    auto run = [this] {
        engine.reset();
        engine = std::make_unique<Engine>();
        // Simulate steps through this pointer, so it has to follow the new engine.
        world = physics::Install(*engine);
        Ground();
        std::vector<Rigidbody*> bodies;
        // Each box is shifted 0.3 from the one below, with a z offset that repeats every three, so
        // the tower topples and makes many contacts whose order could affect the result.
        for (int i = 0; i < 12; ++i)
            bodies.push_back(DynamicBox({0.3f * i, 1.0f + 1.1f * i, 0.1f * (i % 3)}, {1, 1, 1}));
        Simulate(120);
        std::vector<float> out;
        for (Rigidbody* rb : bodies) {
            Vector3 p = rb->position();
            Quaternion q = rb->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    // Exact float equality is intended: a tolerance would hide small differences between runs.
    EXPECT_EQ(first, second);
}

TEST_F(RigidbodyTest, SettingsBeforeTheBodyEntersTheWorldAreKept) {
    GameObject* go = GameObject::Create("Late");
    // The object is switched off before it gets its components, so the settings below are made
    // while the body is not yet simulated.
    go->SetActive(false);
    go->transform()->SetPosition({0, 5, 0});
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 2});
    go->SetActive(true);
    Simulate(10);
    // 2 units per second for 10 steps of 0.02. The exact height below shows that the gravity
    // setting was kept too.
    EXPECT_NEAR(rb->position().z, 0.4f, 1e-4f);
    EXPECT_EQ(rb->position().y, 5.0f);
}

}  // namespace
}  // namespace physics_test
