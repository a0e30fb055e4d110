#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/AnimalBodyBehaviour.h"
#include "battle/AnimationManager.h"
#include "battle/UnitShape.h"
#include "context/CTools.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace zarnoth::battle_test {
namespace {

using engine::Vector3;

AnimalBodyBehaviour& Act(AnimalBody* unit) {
    return AnimalBodyBehaviour::Of(*unit);
}

AnimalBody* Place(AnimalBody* unit, Vector3 position) {
    unit->transform()->SetPosition(position);
    return unit;
}

// Kinematic units stay where the test puts them.
AnimalBody* Pin(AnimalBody* unit) {
    unit->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return unit;
}

class UnitShapeTest : public BattleTest {
  protected:
    void TearDown() override {
        CTools::battle().fightStarted = false;
        BattleTest::TearDown();
    }
};

// A living unit runs as one box round the trunk of its body, from the ground up; its
// parts leave the world and stay behind as shapes at rest for the probes and bites.
TEST_F(UnitShapeTest, ALivingUnitRunsAsOneBoxAndItsPartsLeaveTheWorld) {
    AnimalBody* unit = Unit(0, 1, factionType::ally);
    Step();
    engine::BoxCollider* box = unit->UnitShape();
    ASSERT_TRUE(box);
    // Torso 0.4 × 0.4 × 1 at 1; the leg (0.8 long, centred 0.2 lower) reaches down to 0.4.
    EXPECT_NEAR(box->size().x, 0.4f, 1e-4f);
    EXPECT_NEAR(box->size().z, 1.0f, 1e-4f);
    EXPECT_NEAR(box->center().y - box->size().y / 2, 0.4f, 1e-4f);
    EXPECT_NEAR(box->center().y + box->size().y / 2, 1.2f, 1e-4f);
    ASSERT_EQ(unit->currentColliders.size(), 5u);  // torso, leg, neck, skull, jaw
    for (const auto& part : unit->currentColliders) EXPECT_FALSE(part->enabled());
    EXPECT_EQ(unit->RestParts().size(), 5u);
}

// The front probe finds units only: the nearest enemy in contact, else a detour
// round anything else that is a unit (a friend, a corpse); walls and the unit's own parts
// do not count, and a unit that cannot fight never detours.
TEST_F(UnitShapeTest, TheFrontProbeReportsTheUnitsInFront) {
    struct Placement {
        const char* what;
        factionType side;
        Vector3 at;
        bool dead = false;
    };
    struct Case {
        const char* name;
        std::vector<Placement> others;
        int expectedNum;      // 0, or 2 for "either side"
        int expectedContact;  // index into `others`, -1 for none
        factionType selfSide = factionType::ally;
        bool wall = false;
    };
    const std::vector<Case> cases = {
        {"nothing in front", {}, 0, -1},
        {"an enemy in front", {{"enemy", factionType::enemy, {0, 0, 1.4f}}}, 0, 0},
        {"a friend in front", {{"friend", factionType::ally, {0, 0, 1.4f}}}, 2, -1},
        {"a friend nearer than an enemy",
         {{"friend", factionType::ally, {0.5f, 0, 1.3f}},
          {"enemy", factionType::enemy, {-0.5f, 0, 1.5f}}},
         0,
         1},
        {"an enemy at the edge of reach", {{"enemy", factionType::enemy, {0.6f, 0, 1.4f}}}, 0, 0},
        {"the nearer of two enemies, listed second",
         {{"enemy at the edge", factionType::enemy, {0.6f, 0, 1.4f}},
          {"enemy ahead", factionType::enemy, {0, 0, 1.4f}}},
         0,
         1},
        {"an enemy behind", {{"enemy", factionType::enemy, {0, 0, -2}}}, 0, -1},
        {"an enemy out of reach ahead", {{"enemy", factionType::enemy, {0, 0, 3}}}, 0, -1},
        {"an enemy to the side", {{"enemy", factionType::enemy, {1.6f, 0, 0.7f}}}, 0, -1},
        {"a corpse in front", {{"corpse", factionType::enemy, {0, 0, 1.4f}, true}}, 2, -1},
        {"a wall in front", {}, 0, -1, factionType::ally, true},
        {"no side of its own",
         {{"enemy", factionType::enemy, {0, 0, 1.4f}}},
         0,
         -1,
         factionType::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimalBody* self = Pin(Place(Unit(0, 1, c.selfSide), {0, 0, 0}));
        std::vector<AnimalBody*> others;
        for (const Placement& p : c.others) {
            AnimalBody* other = Pin(Place(Unit(1, 0, p.side), p.at));
            others.push_back(other);
            if (p.dead) other->GetKilled(*self);
        }
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = engine::GameObject::Create("wall");
            wall->transform()->SetPosition({0, 1, 1.2f});
            wall->AddComponent<engine::BoxCollider>()->SetSize({4, 2, 0.4f});
        }
        Step();
        AnimalBodyBehaviour& body = Act(self);
        body._num = 7;
        body.CheckFront({0, 0, 1});
        if (c.expectedNum == 2)
            EXPECT_TRUE(body._num == 1 || body._num == -1) << body._num;
        else
            EXPECT_EQ(body._num, c.expectedNum);
        EXPECT_EQ(self->enemyInContact.get(),
                  c.expectedContact < 0 ? nullptr : others[static_cast<size_t>(c.expectedContact)]);
        engine::Destroy(self->gameObject());
        for (AnimalBody* other : others) engine::Destroy(other->gameObject());
        if (wall) engine::Destroy(wall);
        Step();
    }
}

// One box is all the unit runs with: it still stops at a wall and a neighbour standing
// in its way is pushed along.
TEST_F(UnitShapeTest, AUnitStopsAtAWallAndPushesANeighbour) {
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->transform()->SetPosition({0, 1, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 3, 1});
    // No sides: a unit that cannot fight does not detour round what it meets.
    AnimalBody* runner = Place(Unit(0, 1), {0, 0, 0});
    AnimalBody* walker = Place(Unit(0, 1), {-3, 0, 0});
    AnimalBody* standing = Place(Unit(0, 1), {-3, 0, 2});
    Step();
    Act(runner).MoveTo({0, 0, 20}, false);
    Act(walker).MoveTo({-3, 0, 20}, false);
    Step(60 * 8);
    // 1.25 a second for 8 seconds would take it to 10; its box (0.5 ahead of its
    // origin) meets the wall's face at 4.5.
    EXPECT_NEAR(runner->transform()->position().z, 4.0f, 0.06f);
    EXPECT_NEAR(runner->transform()->position().x, 0.0f, 0.05f);
    // The standing unit was pushed up to the wall in front of the walker.
    EXPECT_GT(standing->transform()->position().z, 3.5f);
    EXPECT_LT(standing->transform()->position().z, 4.06f);
    EXPECT_LT(walker->transform()->position().z, standing->transform()->position().z - 0.9f);
}

// The living keep apart by the crowd's own pass, not by contacts of the physics world:
// neighbours that overlap end just touching, pushed apart the shallowest way (here along
// their length, the overlap being less than their width), the lighter the farther; one
// flying over the other's reach is left alone; against a wall the other gives way alone.
TEST_F(UnitShapeTest, OverlappingNeighboursEndJustTouching) {
    struct Case {
        const char* name;
        // B's distance ahead of A, as a share of the distance at which they touch.
        float start;
        float heightB;
        // B's mass over A's.
        float massB;
        bool wallBehindB;
        // Of the overlap, how much A moves back (B takes the rest).
        float shareA;
    };
    const std::vector<Case> cases = {
        {"equal masses share the way out", 0.8f, 0, 1, false, 0.5f},
        {"the lighter moves the farther", 0.8f, 0, 9, false, 0.9f},
        {"one flying over the other", 0.8f, 3, 1, false, 0},
        {"a wall holds the one in front", 0.8f, 0, 1, true, 1},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimalBody* a = Place(Unit(0, 1), {x, 0, 0});
        AnimalBody* b = Unit(0, 1);
        Step();
        const PartShape& box = a->RunningBox();
        const float touching = 2 * box.halfExtents.z;
        const float overlap = touching * (1 - c.start);
        Place(b, {x, c.heightB, touching * c.start});
        b->posy = c.heightB;
        auto* bodyA = a->GetComponent<engine::Rigidbody>();
        auto* bodyB = b->GetComponent<engine::Rigidbody>();
        bodyB->SetMass(bodyA->mass() * c.massB);
        engine::GameObject* wall = nullptr;
        if (c.wallBehindB) {
            wall = engine::GameObject::Create("wall");
            const float face = touching * c.start + box.centre.z + box.halfExtents.z;
            wall->transform()->SetPosition({x, 1, face + 0.5f});
            wall->AddComponent<engine::BoxCollider>()->SetSize({4, 3, 1});
        }
        Step(60);
        const float movedA = -a->transform()->position().z;
        const float movedB = b->transform()->position().z - touching * c.start;
        EXPECT_NEAR(movedA, overlap * c.shareA, 0.05f);
        EXPECT_NEAR(movedB, overlap * (1 - c.shareA) * (c.heightB > 0 ? 0 : 1), 0.05f);
        EXPECT_NEAR(a->transform()->position().x, x, 1e-3f);
        EXPECT_NEAR(b->transform()->position().y, c.heightB, 1e-3f);
        engine::Destroy(a->gameObject());
        engine::Destroy(b->gameObject());
        if (wall) engine::Destroy(wall);
        Step();
        x += 10;
    }
}

// A bite is judged on the parts as they stand at rest: what the animation shows of the
// victim neither makes nor spares a hit.
TEST_F(UnitShapeTest, AnAttackHitsThePartItTouchesAtRest) {
    AnimalBody* attacker = Pin(Place(Unit(0, 1, factionType::ally), {0, 0, 0}));
    auto clip = std::make_shared<engine::AnimationClip>("attack_1s");
    clip->SetLength(1);
    attacker->anim_attack = clip;
    attacker->animationManager->AddAnimationClip(clip);
    attacker->GetSelectHead()->anim_attack = nullptr;
    auto effect = std::make_shared<engine::Template>("hitEffect", [](engine::GameObject&) {});
    services.hitEffect = effect.get();
    Step();
    Vector3 bite;
    ASSERT_TRUE(attacker->BitePoint(bite));

    struct Case {
        const char* name;
        // Where the victim stands, relative to the bite's point on the ground.
        Vector3 offset;
        // A part of it moved as an animation would, and where to.
        const char* posedPart;
        Vector3 posedAt;
        bool hit;
    };
    // The victim (crow body) faces the attacker; its torso ends 0.5 from its origin.
    const std::vector<Case> cases = {
        {"the torso within reach", {0, 0, 0.8f}, nullptr, {}, true},
        {"the torso within reach, shown far away", {0, 0, 0.8f}, "torso", {0, 1, 5}, true},
        {"out of reach", {0, 0, 1.6f}, nullptr, {}, false},
        {"out of reach, its torso shown in the bite", {0, 0, 1.6f}, "torso", {0, 1, -1.6f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimalBody* victim =
            Pin(Place(Unit(1, 0, factionType::enemy), Vector3{bite.x, 0, bite.z} + c.offset));
        victim->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        Step();
        if (c.posedPart) victim->transform()->Find(c.posedPart)->SetLocalPosition(c.posedAt);
        const int full = victim->life();
        ASSERT_TRUE(Act(attacker).Attack());
        Step(15);  // the bite lands 0.2 s in
        EXPECT_EQ(victim->life() < full, c.hit);
        Step(90);  // the attack is over
        engine::Destroy(victim->gameObject());
        Step();
    }
}

// The probe's shortcuts for a segment against a box (the segment's own box too far off, an
// end or the middle clearly within) give what the full measure gives, on either side of
// the radius and on its edge.
TEST(PartShapeSegment, ShortcutsAgreeWithTheFullMeasure) {
    PartShape box;
    box.kind = PartShape::Kind::box;
    box.centre = {1, 0.5f, -2};
    box.rotation = engine::Quaternion::Euler(0, 35, 10);
    box.halfExtents = {0.4f, 0.3f, 0.9f};
    const Vector3 ends[][2] = {
        {{-3, 0.5f, -2}, {3, 0.5f, -2}},      // through the middle
        {{1, 0.5f, -2}, {1, 0.6f, -2}},       // inside
        {{-3, 2.5f, -6}, {4, 2.5f, 3}},       // over the top
        {{5, 0, 5}, {6, 1, 6}},               // far off
        {{1.8f, 0.5f, -4}, {1.8f, 0.5f, 0}},  // along a side
        {{0, 0, 0}, {0, 0, 0}},               // a point
    };
    for (const auto& [a, b] : ends) {
        const float exact = box.DistanceTo(a, b);
        for (float within : {0.0f, 0.1f, exact - 0.01f, exact + 0.01f, 1.0f, 3.0f}) {
            if (within < 0) continue;
            EXPECT_EQ(box.Reaches(a, b, within), exact <= within) << exact << " " << within;
            const float quick = box.DistanceTo(a, b, within);
            if (exact <= within)
                EXPECT_EQ(quick, exact) << within;
            else
                EXPECT_GT(quick, within) << exact;
        }
    }
}

}  // namespace
}  // namespace zarnoth::battle_test
