/*
 * Tests single battle units made from the fixture's deer (index 0) and crow (index 1): their life,
 * names and skins, the damage they take, their death, animation and outlines. A unit is made from
 * a body index and a head index; equal indices give a pure animal and different ones a fused one,
 * which changes its life, power, skin and name. Hits and deaths are read both from the unit and
 * from the fake services, which record who is alive and the kills. Destruction, ragdoll flight and
 * changes of animation mode need engine steps before their results are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/AnimalDeternalBuff.h"
#include "battle/AnimationManager.h"
#include "catalogue/FusedName.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace zarnoth::battle_test {
namespace {

using engine::Vector3;

// A fused animal adds the body's and the head's share, 100 + 60 = 160; a pure one gets half the
// sum, 150 / 2 = 75. With 40 of 160 left the percentage is 25.
TEST_F(BattleTest, LifeOfFusedAndPureAnimals) {
    AnimalBody* fused = Unit(0, 1);
    AnimalBody* pure = Unit(0, 0);
    ASSERT_TRUE(fused && pure);
    EXPECT_EQ(fused->life(), 100 + 60);
    EXPECT_EQ(pure->life(), (100 + 50) / 2);
    EXPECT_EQ(fused->lifePerc(), 100);
    fused->currentpartlife = 40;
    EXPECT_EQ(fused->lifePerc(), 25);
    // A body without a head lives on its own share.
    AnimalBody* headless =
        engine::Instantiate(*SpeciesUnits::rows().animals[1].body)->GetComponent<AnimalBody>();
    EXPECT_EQ(headless->life(), 80);
}

TEST_F(BattleTest, UnitsListThemselvesFromCreationToDestruction) {
    AnimalBody* a = Unit(0, 1);
    AnimalBody* b = Unit(1, 0);
    EXPECT_EQ(services.alive, (std::vector<AnimalBody*>{a, b}));
    engine::Destroy(a->gameObject());
    Step();
    EXPECT_EQ(services.alive, (std::vector<AnimalBody*>{b}));
}

// The anchor already carries the offset above the neck, so the head's own local position has to be
// zero. The five colliders at the end are torso, leg and neck from the body, skull and jaw from
// the head.
TEST_F(BattleTest, HeadSitsUnderTheAnchorScaledByBothSpecies) {
    AnimalBody* unit = Unit(0, 1);
    AnimalHead* head = unit->GetSelectHead();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->transform()->parent(), unit->headPosition.get());
    EXPECT_EQ(unit->headPosition->parent()->gameObject()->name(), "neck");
    EXPECT_NEAR(head->transform()->localPosition().magnitude(), 0, 1e-6f);
    // Body scale 1.2 + 1 - crow scale 0.8.
    const Vector3 s = head->transform()->localScale();
    EXPECT_NEAR(s.x, 1.4f, 1e-5f);
    EXPECT_NEAR(s.y, 1.4f, 1e-5f);
    EXPECT_NEAR(s.z, 1.4f, 1e-5f);
    // The head's colliders became bones of the unit.
    EXPECT_EQ(unit->currentColliders.size(), 3u + 2u);
}

TEST_F(BattleTest, FusedHeadWearsTheBodySkinAndPureHeadKeepsItsOwn) {
    auto skullMaterial = [](AnimalBody* unit) {
        return unit->GetSelectHead()
            ->transform()
            ->Find("skull/mesh")
            ->gameObject()
            ->GetComponent<engine::MeshRenderer>()
            ->sharedMaterial();
    };
    // The fixture lists only the skull among the slots that take the body's skin. The material it
    // replaces is kept in oldmats, which holds one entry for the fused head and stays empty for
    // the pure one.
    AnimalBody* fused = Unit(0, 1);
    EXPECT_EQ(skullMaterial(fused), fused->mainBodyMaterial);
    EXPECT_EQ(fused->GetSelectHead()->inehritedMaterial[0].oldmats.size(), 1u);
    AnimalBody* pure = Unit(1, 1);
    EXPECT_NE(skullMaterial(pure), pure->mainBodyMaterial);
    EXPECT_TRUE(pure->GetSelectHead()->inehritedMaterial[0].oldmats.empty());
}

TEST_F(BattleTest, DamageLargerThanLifeKillsOnceAndDeadUnitTakesNoHits) {
    AnimalBody* attacker = Unit(0, 1, factionType::ally);
    AnimalBody* victim = Unit(1, 0, factionType::enemy);
    // Two points are fewer than the weakest roll of 12, so the first hit has to kill.
    victim->currentpartlife = 2;
    const int damage = victim->injure(*attacker);
    EXPECT_GE(damage, 3);  // the whole roll, not the 2 that were left
    EXPECT_EQ(victim->life(), 0);
    EXPECT_FALSE(victim->isAlive());
    EXPECT_EQ(victim->LifeState, LifeStateType::ragdolled);
    ASSERT_EQ(TextsOf(victim).size(), 1u);
    EXPECT_EQ(TextsOf(victim)[0]._font, 17);
    EXPECT_EQ(TextsOf(victim)[0]._color, engine::Color::green());
    EXPECT_EQ(services.allyKills, 1);

    // A dead unit returns 0, gains no new damage text and is not counted as a second kill.
    EXPECT_EQ(victim->injure(*attacker), 0);
    EXPECT_EQ(TextsOf(victim).size(), 1u);
    EXPECT_EQ(services.allyKills, 1);
    EXPECT_FALSE(victim->IsReadyFight(*attacker));
}

TEST_F(BattleTest, InvulnerableUnitIsNotHurt) {
    AnimalBody* attacker = Unit(0, 1, factionType::ally);
    AnimalBody* victim = Unit(1, 0, factionType::enemy);
    victim->gameObject()->AddComponent<AnimalDeternalBuff>();
    EXPECT_EQ(victim->injure(*attacker), 0);
    EXPECT_EQ(victim->life(), 80 + 50);
}

TEST_F(BattleTest, HitsFollowTheAttackersPower) {
    // Fused deer body + crow head: power (15 + 15) / 2 = 15, so 12..17 a hit.
    AnimalBody* attacker = Unit(0, 1, factionType::ally);
    AnimalBody* victim = Unit(1, 0, factionType::enemy);
    // 200 hits of at most 17 take 3400, so the victim outlives the loop; a dead one would return 0
    // and fail the lower bound.
    victim->currentpartlife = 100000;
    for (int i = 0; i < 200; ++i) {
        const int damage = victim->injure(*attacker);
        ASSERT_GE(damage, 12);
        ASSERT_LE(damage, 17);
    }
}

// Two species of different elements and powers: whose power, against whose element, and
// which species' head the fused body brings, each give a different range of hits.
class ElementDamageTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Deer: fire, its head strong against water. Crow: water, its head strong against fire.
        SpeciesRow deer = FixtureSpecies(animalName::deer, 100, 50, 1, {0.6f, 0.4f, 0.2f, 1});
        deer.body.animalType = MaterialType::fire;
        deer.head.powerAgainst = {10, 30, 10, 10};
        SpeciesRow crow = FixtureSpecies(animalName::crow, 80, 60, 1, {0.1f, 0.1f, 0.1f, 1});
        crow.body.animalType = MaterialType::water;
        crow.head.powerAgainst = {60, 10, 10, 10};
        // The base SetUp has already built its own deer and crow; they are cleared so that indices
        // 0 and 1 mean the two species made here.
        SpeciesUnits::rows().animals.clear();
        BuildSpeciesTemplates({deer, crow});
    }
};

TEST_F(ElementDamageTest, AHitIsTheAttackersPowerAgainstTheVictimsElement) {
    struct Case {
        int body, head, victimBody;
        int lowest, highest;
    };
    constexpr int deer = 0, crow = 1;
    // Each roll runs from the power minus 3 to the power plus 2. Take a deer body with a crow head
    // against a crow: the crow head has 10 against water, the deer 30, average 20, so 17 to 22.
    // The opposite pair against a deer averages 10 and 60 to 35, so 32 to 37.
    const Case cases[] = {
        // Pure: half the head's power.
        {deer, deer, crow, 30 / 2 - 3, 30 / 2 + 2},
        {crow, crow, deer, 60 / 2 - 3, 60 / 2 + 2},
        // Fused: the head's power and that of the body's own species, averaged.
        {deer, crow, crow, (10 + 30) / 2 - 3, (10 + 30) / 2 + 2},
        {crow, deer, deer, (10 + 60) / 2 - 3, (10 + 60) / 2 + 2},
    };
    for (const Case& c : cases) {
        AnimalBody* attacker = Unit(c.body, c.head, factionType::ally);
        AnimalBody* victim = Unit(c.victimBody, c.victimBody, factionType::enemy);
        victim->currentpartlife = 100000;
        int lowest = 1000, highest = 0;
        // Both ends of the range must turn up exactly. With six equally likely values, 200 rolls
        // miss a given end with a chance of about 1e-16.
        for (int i = 0; i < 200; ++i) {
            const int damage = victim->injure(*attacker);
            lowest = std::min(lowest, damage);
            highest = std::max(highest, damage);
        }
        EXPECT_EQ(lowest, c.lowest) << c.body << "+" << c.head << " on " << c.victimBody;
        EXPECT_EQ(highest, c.highest) << c.body << "+" << c.head << " on " << c.victimBody;
    }
}

// The ragdoll is made of the bones the species marks (torso, leg, skull); the other
// parts hang on the bone above them and collide no more.
TEST_F(BattleTest, RagdollJoinsTheSpeciesBonesAndFlingPushesTheRootOnly) {
    AnimalBody* killer = Unit(0, 1, factionType::ally);
    AnimalBody* victim = Unit(1, 0, factionType::enemy);
    killer->transform()->SetPosition({0, 0, 0});
    // The offset (3, 0, 4) has length 5, so the push away from the killer runs along the direction
    // (0.6, 0, 0.8) used below.
    victim->transform()->SetPosition({3, 0, 4});
    Step();
    victim->GetKilled(*killer);

    EXPECT_FALSE(victim->GetComponent<engine::Rigidbody>());  // the running body is gone
    EXPECT_FALSE(victim->UnitShape());
    engine::Rigidbody* root = victim->ragdollRB.get();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->gameObject()->name(), "torso");
    std::vector<std::string> bones;
    for (const auto& ref : victim->currentColliders) {
        engine::GameObject* bone = ref->gameObject();
        bones.push_back(bone->name());
        EXPECT_TRUE(ref->enabled()) << bone->name();
        auto* body = bone->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body) << bone->name();
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->mass(), 60 / 3);
        auto* joint = bone->GetComponent<engine::HingeJoint>();
        // The root hangs on nothing; the other bones hang on it, and since the push goes to the
        // root alone they still have no speed.
        if (body == root) {
            EXPECT_FALSE(joint);
            continue;
        }
        ASSERT_TRUE(joint) << bone->name();
        EXPECT_EQ(joint->limits().min, 0);
        EXPECT_EQ(joint->limits().max, 50);
        // The skull hangs from the neck, which is no bone: it joins the torso.
        EXPECT_EQ(joint->connectedBody(), root) << bone->name();
        EXPECT_EQ(body->velocity().magnitude(), 0) << bone->name();
    }
    EXPECT_EQ(bones, (std::vector<std::string>{"torso", "leg", "skull"}));
    engine::Transform* neck = victim->transform()->Find("torso/neck");
    ASSERT_TRUE(neck);
    // The neck stays as a plain child of the torso; its collider is gone because only bones keep
    // theirs.
    EXPECT_FALSE(neck->gameObject()->GetComponent<engine::Collider>());
    // 10 × (12 along (0.6, 0, 0.8) + 12 × 1.85 up), on a body of mass 20.
    const Vector3 v = root->velocity();
    // That gives 3.6 along x, 4.8 along z and 11.1 upwards. The speeds are read before any step,
    // since gravity would already have lowered the upward one.
    EXPECT_NEAR(v.x, 120 * 0.6f / 20, 1e-3f);
    EXPECT_NEAR(v.z, 120 * 0.8f / 20, 1e-3f);
    EXPECT_NEAR(v.y, 222.0f / 20, 1e-3f);
    // It flies: up and away from the killer.
    const Vector3 start = root->transform()->position();
    Step(12);
    const Vector3 flown = root->transform()->position();
    EXPECT_GT(flown.y, start.y + 0.5f);
    EXPECT_GT(Vector3::Distance(flown, killer->transform()->position()),
              Vector3::Distance(start, killer->transform()->position()));
    EXPECT_EQ(victim->LifeState, LifeStateType::ragdolled);
}

// A corpse flies and falls under physics, then is laid down for good where it lies: its
// bones stop moving and colliding (static, with no joints), and queries still find them.
TEST_F(BattleTest, CorpseIsLaidToRestWhereItLies) {
    AnimalBody* killer = Unit(0, 1, factionType::ally);
    AnimalBody* victim = Unit(1, 0, factionType::enemy);
    victim->transform()->SetPosition({3, 0, 4});
    Step();
    victim->GetKilled(*killer);
    Step(30);  // half a second: still tumbling
    engine::Rigidbody* root = victim->ragdollRB.get();
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->isKinematic());
    engine::GameObject* torso = root->gameObject();
    // The layer does not exist until a corpse is laid down, so this has to be asked while the body
    // is still tumbling.
    EXPECT_EQ(engine::LayerMask::NameToLayer(AnimalBody::kCorpseLayerName), -1);

    // kLayToRestLatest is in seconds and a step is a sixtieth, so this waits that whole time on
    // top of the half second already run.
    Step(static_cast<int>(AnimalBody::kLayToRestLatest * 60));
    const int corpse = engine::LayerMask::NameToLayer(AnimalBody::kCorpseLayerName);
    ASSERT_GT(corpse, 0);
    for (int other = 0; other < 32; ++other)
        EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(corpse, other)) << other;
    EXPECT_FALSE(victim->ragdollRB);
    for (const auto& ref : victim->currentColliders) {
        engine::GameObject* bone = ref->gameObject();
        EXPECT_FALSE(bone->GetComponent<engine::Rigidbody>()) << bone->name();
        EXPECT_FALSE(bone->GetComponent<engine::HingeJoint>()) << bone->name();
        EXPECT_EQ(bone->layer(), corpse) << bone->name();
    }
    const Vector3 lying = torso->transform()->position();
    Step(60);
    EXPECT_EQ(torso->transform()->position(), lying);
    // Ignoring layer collisions must not hide the collider from queries: an overlap at the resting
    // place still has to return the torso.
    const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(lying, 0.5f);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](engine::Collider* c) { return c->gameObject() == torso; }));
}

TEST_F(BattleTest, LanguageChangeRebuildsDisplayNames) {
    AnimalBody* fused = Unit(0, 1);
    AnimalBody* pure = Unit(1, 1);
    EXPECT_EQ(fused->GetAnimalName(), GetNewName(animalName::deer, animalName::crow));
    EXPECT_EQ(pure->GetAnimalName(), Language::GetAnimalName(animalName::crow));
    const std::string englishPure = pure->GetAnimalName();
    Language::currentlanguage(LanguageType::russian);
    // The stored AnimalName is read here and not the getter, so the check shows that the language
    // change itself rebuilt it.
    EXPECT_NE(pure->AnimalName, englishPure);
    EXPECT_EQ(pure->AnimalName, Language::GetAnimalName(animalName::crow));
    EXPECT_EQ(fused->AnimalName, GetNewName(animalName::deer, animalName::crow));
}

TEST_F(BattleTest, DeadUnitRefusesToAnimate) {
    AnimalBody* unit = Unit(0, 1);
    AnimationManager* driver = unit->animationManager.get();
    ASSERT_TRUE(driver);
    EXPECT_FALSE(driver->IsAnimDead());
    EXPECT_TRUE(driver->PlayAnimation(unit->anim_walk));
    EXPECT_TRUE(driver->playAnims());
    unit->currentpartlife = 0;
    EXPECT_TRUE(driver->IsAnimDead());
    EXPECT_FALSE(driver->anim()->enabled());
    EXPECT_FALSE(driver->FadeAnimaion(unit->anim_idle, 0.3f));
    // The head asks through its own driver and is refused as well.
    EXPECT_FALSE(
        unit->GetSelectHead()->animationManager->PlayAnimation(unit->GetSelectHead()->anim_idle));
}

TEST_F(BattleTest, ClipRegisteredTwiceKeepsOneState) {
    AnimalBody* unit = Unit(0, 1);
    AnimationManager* driver = unit->animationManager.get();
    engine::Animation* player = driver->anim();
    // The unit starts with four clips. One new clip makes five; the repeated walk, the repeated
    // extra and the null are refused and leave the count alone.
    EXPECT_EQ(player->GetClipCount(), 4);
    EXPECT_FALSE(driver->AddAnimationClip(unit->anim_walk));
    auto extra = std::make_shared<engine::AnimationClip>("extra");
    EXPECT_TRUE(driver->AddAnimationClip(extra));
    EXPECT_FALSE(driver->AddAnimationClip(extra));
    EXPECT_FALSE(driver->AddAnimationClip(nullptr));
    EXPECT_EQ(player->GetClipCount(), 5);
    EXPECT_FLOAT_EQ(player->GetState("walk")->speed(), 1.3f);
}

TEST_F(BattleTest, FadeAtackToIdleWithoutClipPlaysNothing) {
    AnimalBody* unit = Unit(0, 1);
    AnimalHead* head = unit->GetSelectHead();
    EXPECT_FLOAT_EQ(head->FadeAtackToIdle(), head->anim_attack->length());
    head->anim_attack = nullptr;
    EXPECT_EQ(head->FadeAtackToIdle(), -1);
}

struct LodCase {
    float distance;
    bool lodded;
    bool far;
    float interval;  // negative: the random near interval
};

class LodIntervals : public BattleTest, public ::testing::WithParamInterface<LodCase> {};

TEST_P(LodIntervals, GrowWithTheLogarithmOfDistance) {
    const LodCase c = GetParam();
    AnimationManager::lod().useLoddedAnimations = c.lodded;
    // Seeded with the wrong answer, so the check below fails unless the call writes the flag.
    bool isFar = !c.far;
    const float interval = AnimationManager::GetLodInterval(c.distance, isFar);
    EXPECT_EQ(isFar, c.far);
    if (c.interval >= 0) {
        EXPECT_NEAR(interval, c.interval, 5e-4f);
    } else {
        EXPECT_GE(interval, 0.8f);
        EXPECT_LE(interval, 1.4f);
    }
}

// At exactly 15 a unit is still near. Just beyond, the far interval starts at 0.01 and grows so
// slowly that even a distance of 1e9 gives about 0.55, under the shortest near interval of 0.8.
// With lodding off, 100 counts as near.
INSTANTIATE_TEST_SUITE_P(
    Table, LodIntervals,
    ::testing::Values(LodCase{10, true, false, -1}, LodCase{15, true, false, -1},
                      LodCase{15.01f, true, true, 0.01f}, LodCase{20, true, true, 0.02535f},
                      LodCase{100, true, true, 0.08432f}, LodCase{1e9f, true, true, 0.5534f},
                      LodCase{100, false, false, -1}));

TEST_F(BattleTest, FarPartsAreSampledAndComeBackToPlaying) {
    // The camera is left where it is created and the unit is moved along z: 100 lies far beyond
    // the limit of 15, and 5 is near.
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    AnimalBody* unit = Unit(0, 1);
    AnimationManager* driver = unit->animationManager.get();
    Step();  // the unit starts in idle
    driver->PlayAnimation(unit->anim_walk);
    unit->transform()->SetPosition({0, 0, 100});
    // Near intervals last 0.8 to 1.4 s, far longer than two frames, so the timer is zeroed to have
    // the distance looked at again without that wait.
    driver->updateTime = 0;
    Step(2);
    EXPECT_TRUE(driver->flagstate);
    EXPECT_FALSE(driver->anim()->isPlaying());
    unit->transform()->SetPosition({0, 0, 5});
    driver->updateTime = 0;
    Step(2);
    EXPECT_FALSE(driver->flagstate);
    EXPECT_TRUE(driver->anim()->IsPlaying("walk"));
}

TEST_F(BattleTest, FactionsDecideTargetsAndOutlineColours) {
    AnimalBody* ally = Unit(0, 1, factionType::ally);
    AnimalBody* enemy = Unit(1, 0, factionType::enemy);
    AnimalBody* neutral = Unit(1, 1);
    EXPECT_TRUE(enemy->IsReadyFight(*ally));
    EXPECT_FALSE(ally->IsReadyFight(*Unit(0, 0, factionType::ally)));
    // The neutral unit has faction none, so a fight needs two opposed sides and not merely
    // different ones.
    EXPECT_FALSE(neutral->IsReadyFight(*ally));
    AnimalBodyView* view = AnimalBodyView::Of(*ally);
    ASSERT_TRUE(view);
    view->SetOutlineState(true);
    const auto outlines = ally->GetComponentsInChildren<engine::Outline>(true);
    EXPECT_EQ(outlines.size(), ally->GetComponentsInChildren<engine::MeshRenderer>(true).size());
    for (const engine::Outline* o : outlines) EXPECT_EQ(o->colorIndex(), 1);
    // The outlines already shown change colour with the faction, from 1 for an ally to 2 for an
    // enemy, with no second call to SetOutlineState.
    ally->Setfaction(factionType::enemy);
    for (const engine::Outline* o : outlines) EXPECT_EQ(o->colorIndex(), 2);
    // No step follows, so the outlines have to be gone at once; the pointers collected above must
    // not be used after this.
    view->SetOutlineState(false);
    EXPECT_TRUE(ally->GetComponentsInChildren<engine::Outline>(true).empty());
}

}  // namespace
}  // namespace zarnoth::battle_test
