/*
 * Checks whom an attack reaches and how far it pushes. One table asks only which victim would be
 * chosen, a second plays whole attacks and compares life and recorded hits, and the last test
 * needs no scene because it calls the knock-back formula alone. Each table row builds its own
 * striker, victims and walls, with the striker at the origin facing +Z, and destroys them before
 * the next row, since leftovers could be found by the following query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/AnimalBodyBehaviour.h"
#include "battle/AttackReach.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace zarnoth::battle_test {
namespace {

using engine::Vector3;

// Where a victim stands against a striker at the origin facing +Z, and whether a blow of
// the family lands on it.
struct Placement {
    AttackFamily family;
    const char* where;
    Vector3 offset;
    bool hit;
    // A wall between the two, or beside the victim.
    bool wallBetween = false;
    // Rows fill the fields in order, so a wall beside the victim alone has to be written as false,
    // true at the end.
    bool wallBeside = false;
};

class AttackReachTest : public BattleTest {
  protected:
    // Kinematic bodies are not moved by gravity or contacts, so units stay at the offset given,
    // even one placed 3.5 up.
    AnimalBody* Pinned(int body, int head, factionType side, Vector3 at) {
        AnimalBody* unit = Unit(body, head, side);
        unit->transform()->SetPosition(at);
        unit->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return unit;
    }
    // The fixed name is how the loops find the wall again to destroy it; they look up one, so a
    // row may build only one.
    static void Wall(Vector3 centre, Vector3 size) {
        engine::GameObject* wall = engine::GameObject::Create("wall");
        wall->transform()->SetPosition(centre);
        wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
};

TEST_F(AttackReachTest, EachFamilyLandsOnlyWhereItsMoveReaches) {
    using F = AttackFamily;
    const Placement table[] = {
        {F::bite, "at the head", {0, 0, 1.3f}, true},
        {F::bite, "behind", {0, 0, -1.6f}, false},
        {F::bite, "above", {0, 3.5f, 1.3f}, false},
        {F::bite, "beside", {1.4f, 0, 0.3f}, false},
        {F::peck, "at the head", {0, 0, 1.3f}, true},
        {F::sting, "at the head", {0, 0, 1.3f}, true},
        {F::sting, "a stride ahead", {0, 0, 2.4f}, false},
        {F::charge, "in its path", {0, 0, 1.9f}, true},
        {F::charge, "in its path behind a wall", {0, 0, 1.9f}, false, true},
        {F::charge, "behind", {0, 0, -1.6f}, false},
        {F::charge, "above", {0, 3.5f, 1.3f}, false},
        {F::kick, "behind", {0, 0, -1.6f}, true},
        {F::kick, "below the belly", {0, 0, 0.2f}, true},
        {F::kick, "above", {0, 3.5f, -1.2f}, false},
        {F::kick, "a stride ahead", {0, 0, 2.4f}, false},
        {F::claw, "in front", {0, 0, 1.3f}, true},
        {F::claw, "half beside the front", {0.9f, 0, 1.3f}, true},
        {F::claw, "behind", {0, 0, -1.6f}, false},
        {F::swing, "beside", {1.4f, 0, 0.3f}, true},
        {F::swing, "on the other side", {-1.4f, 0, 0.3f}, true},
        {F::swing, "behind", {0, 0, -1.8f}, false},
        {F::swing, "above", {1.4f, 3.5f, 0.3f}, false},
        {F::breath, "deep in the cone", {0, 0, 3.2f}, true},
        {F::breath, "in the cone beside a wall", {0, 0, 3.2f}, true, false, true},
        {F::breath, "in the cone behind a wall", {0, 0, 3.2f}, false, true},
        {F::breath, "beside the cone", {2.6f, 0, 1.2f}, false},
        {F::breath, "behind", {0, 0, -1.6f}, false},
        {F::breath, "past its end", {0, 0, 6.5f}, false},
    };
    for (const Placement& p : table) {
        AnimalBody* striker = Pinned(0, 1, factionType::ally, {0, 0, 0});
        // The same deer body and crow head serve for every family, so only the family differs
        // between rows with the same placement.
        striker->GetSelectHead()->moves.family = p.family;
        AnimalBody* victim = Pinned(1, 0, factionType::enemy, p.offset);
        // The wall stands midway between z = 1, in front of the striker, and the victim: at 1.45
        // for a victim at 1.9, at 2.1 for one at 3.2.
        if (p.wallBetween) Wall({0, 1, 0.5f * (p.offset.z + 1.0f)}, {3, 3, 0.2f});
        if (p.wallBeside) Wall(p.offset + Vector3{1.2f, 1, 0}, {0.2f, 3, 3});
        Step();
        const AnimalBody* found = AnimalBodyBehaviour::Of(*striker).FindVictim();
        EXPECT_EQ(found == victim, p.hit) << AttackFamilyId(p.family) << ", victim " << p.where
                                          << ": " << (p.hit ? "missed" : "hit");
        engine::Destroy(striker->gameObject());
        engine::Destroy(victim->gameObject());
        if (engine::GameObject* wall = engine::GameObject::Find("wall")) engine::Destroy(wall);
        // Destruction takes effect with the step; without it the next row would still share the
        // scene with these units.
        Step();
    }
}

// A whole blow played out: the striker's blow lands on the victims marked, each once;
// a charger runs on through its wind-up into one beyond its reach where it started.
struct Blow {
    AttackFamily family;
    const char* what;
    std::vector<Vector3> victims;
    // Matched to victims by index, so both lists need the same length.
    std::vector<bool> hurt;
    bool wallBeforeSecond = false;
};

TEST_F(AttackReachTest, ABlowHurtsEveryoneItsShapeTakesEachOnce) {
    using F = AttackFamily;
    const Blow table[] = {
        {F::breath, "two in the cone", {{-0.4f, 0, 2.4f}, {0.5f, 0, 3.4f}}, {true, true}},
        {F::breath,
         "one in the cone, one behind a wall",
         {{0, 0, 1.6f}, {0, 0, 3.6f}},
         {true, false},
         true},
        {F::swing, "one on each side", {{1.4f, 0, 0.3f}, {-1.4f, 0, 0.3f}}, {true, true}},
        {F::bite, "two at the head", {{0, 0, 1.3f}, {0.3f, 0, 1.4f}}, {true, false}},
        {F::charge, "one a lunge ahead", {{0, 0, 3.0f}}, {true}},
    };
    for (const Blow& b : table) {
        AnimalBody* striker = Pinned(0, 1, factionType::ally, {0, 0, 0});
        auto clip = std::make_shared<engine::AnimationClip>("attack_1s");
        // The clip lasts as long as the wind-up and recovery below together, 0.3 + 0.7 s.
        clip->SetLength(1);
        striker->anim_attack = clip;
        striker->animationManager->AddAnimationClip(clip);
        AnimalHead* head = striker->GetSelectHead();
        head->anim_attack = nullptr;
        head->moves.family = b.family;
        head->moves.windUp = striker->moves.windUp = 0.3f;
        head->moves.recovery = 0.7f;
        head->moves.attackInterval = 1.3f;
        std::vector<AnimalBody*> victims;
        for (const Vector3& at : b.victims) victims.push_back(Pinned(1, 0, factionType::enemy, at));
        // At z = 2.8 the wall lies between the victims at 1.6 and 3.6 and shields the second
        // alone.
        if (b.wallBeforeSecond) Wall({0, 1, 2.8f}, {3, 3, 0.2f});
        Step();
        const std::string what = std::string(AttackFamilyId(b.family)) + ", " + b.what;
        // The victim stands at 3.0, so the hit checked below can only come from the striker moving
        // during its wind-up.
        if (b.family == F::charge) {
            EXPECT_FALSE(AnimalBodyBehaviour::Of(*striker).FindVictim())
                << what << ": in reach before the lunge";
        }
        std::vector<int> full;
        for (AnimalBody* v : victims) full.push_back(v->life());
        ASSERT_TRUE(AnimalBodyBehaviour::Of(*striker).Attack()) << what;
        // This is also well short of the 1.3 s interval, so a second blow cannot blur the count.
        Step(24);  // 0.4 s: past the blow
        for (size_t i = 0; i < victims.size(); ++i) {
            EXPECT_EQ(victims[i]->life() < full[i], b.hurt[i]) << what << ", victim " << i;
            // Life shows that a victim was hurt but not how often; the recorded hits do.
            const auto struck =
                std::count_if(services.hits.begin(), services.hits.end(),
                              [&](const auto& hit) { return hit.first == victims[i]; });
            EXPECT_EQ(struck, b.hurt[i] ? 1 : 0) << what << ", victim " << i;
        }
        // The fake services outlive the row, and a new unit may get the address of a destroyed
        // one.
        services.hits.clear();
        if (b.family == F::charge) {
            EXPECT_GT(striker->transform()->position().z, 0.2f) << what << ": did not run";
        }
        engine::Destroy(striker->gameObject());
        for (AnimalBody* v : victims) engine::Destroy(v->gameObject());
        if (engine::GameObject* wall = engine::GameObject::Find("wall")) engine::Destroy(wall);
        Step();
    }
}

// A harder blow on a lighter victim pushes it further, a charge further than a bite, and
// never more than kMaxKnockBack; a blow that did nothing does not push.
TEST(AttackReach, KnockBackGrowsWithTheBlowAndShrinksWithTheVictimsMass) {
    using F = AttackFamily;
    EXPECT_EQ(KnockBackDistance(F::bite, 0, 50), 0);
    EXPECT_LT(KnockBackDistance(F::bite, 5, 50), KnockBackDistance(F::bite, 10, 50));
    EXPECT_LT(KnockBackDistance(F::bite, 10, 150), KnockBackDistance(F::bite, 10, 50));
    EXPECT_LT(KnockBackDistance(F::bite, 10, 50), KnockBackDistance(F::charge, 10, 50));
    // 35 damage on a mass of 5 is extreme enough to reach the cap, so the result has to equal the
    // limit and not just stay below it.
    EXPECT_FLOAT_EQ(KnockBackDistance(F::charge, 35, 5), kMaxKnockBack);
}

}  // namespace
}  // namespace zarnoth::battle_test
