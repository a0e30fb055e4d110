#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/AIAnimalController.h"
#include "battle/AnimalBodyBehaviour.h"
#include "battle/AnimalDeternalBuff.h"
#include "battle/AnimationManager.h"
#include "battle/AttackReach.h"
#include "battle/BattleGround.h"
#include "context/CTools.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "persistence/GameModeManager.h"

namespace zarnoth::battle_test {
namespace {

using engine::Vector3;

AnimalBodyBehaviour& Act(AnimalBody* unit) {
    return AnimalBodyBehaviour::Of(*unit);
}

// Kinematic units stay where the test puts them; queries still find them.
void Pin(AnimalBody* unit) {
    unit->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
}

AnimalBody* Place(AnimalBody* unit, Vector3 position) {
    unit->transform()->SetPosition(position);
    return unit;
}

float Now() {
    return engine::Time::time();
}

class UnitBehaviourTest : public BattleTest {
  protected:
    // Gives `unit` a silent one-second bite, landing 0.2 s in, one every 1.3 s: the body
    // clip has no curves (the head stays where it is) and the head has none.
    static void OneSecondAttack(AnimalBody* unit) {
        auto clip = std::make_shared<engine::AnimationClip>("attack_1s");
        clip->SetLength(1);
        unit->anim_attack = clip;
        unit->animationManager->AddAnimationClip(clip);
        AnimalHead* head = unit->GetSelectHead();
        head->anim_attack = nullptr;
        head->moves.family = AttackFamily::bite;
        head->moves.windUp = unit->moves.windUp = 0.2f;
        head->moves.recovery = 0.8f;
        head->moves.attackInterval = 1.3f;
    }
    // Where the unit's attack capsule is centred, after the unit was placed.
    Vector3 AttackPoint(AnimalBody* unit) {
        Step();
        return unit->GetSelectHead()->GetRealTransform()->position();
    }
};

TEST_F(UnitBehaviourTest, NearestEnemyIsChosenAndTheEarlierListedWinsATie) {
    AnimalBody* self = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    Place(Unit(0, 1, factionType::ally), {1, 0, 0});  // a friend
    AnimalBody* dead = Place(Unit(0, 1, factionType::enemy), {0.5f, 0, 0});
    dead->currentpartlife = 0;
    Place(Unit(0, 1, factionType::none), {0.6f, 0, 0});  // no side
    AnimalBody* headless =
        engine::Instantiate(*SpeciesUnits::rows().animals[0].body)->GetComponent<AnimalBody>();
    headless->Setfaction(factionType::enemy);
    Place(headless, {0.7f, 0, 0});
    AnimalBody* first = Place(Unit(1, 0, factionType::enemy), {3, 0, 0});
    AnimalBody* tied = Place(Unit(1, 0, factionType::enemy), {-3, 0, 0});
    Place(Unit(1, 0, factionType::enemy), {0, 0, 5});

    EXPECT_EQ(Act(self).GetAliveAnimalInRange(), first);
    // Distance counts in three dimensions.
    first->transform()->SetPosition({2.9f, 1, 0});
    EXPECT_EQ(Act(self).GetAliveAnimalInRange(), tied);
    // A later one that is strictly nearer takes over.
    first->transform()->SetPosition({3, 0, 0});
    AnimalBody* nearer = Place(Unit(1, 0, factionType::enemy), {0, 0, -2.99f});
    EXPECT_EQ(Act(self).GetAliveAnimalInRange(), nearer);
    // Nothing to fight: none.
    AnimalBody* lonely = Place(Unit(0, 0, factionType::enemy), {50, 0, 0});
    for (AnimalBody* unit : services.alive)
        if (unit->faction == factionType::ally) unit->currentpartlife = 0;
    EXPECT_EQ(Act(lonely).GetAliveAnimalInRange(), nullptr);
}

TEST_F(UnitBehaviourTest, PriorityOrdersOverrideAnyOtherOrder) {
    AnimalBodyBehaviour& body = Act(Unit(0, 1, factionType::ally));
    body.MoveTo({5, 0, 0}, false);
    EXPECT_TRUE(body.hasMoveTarget);
    EXPECT_FALSE(body.isMovingWithPriority());
    body.MoveTo({6, 0, 0}, false);  // an AI order replaces an AI order
    EXPECT_EQ(body.pos, Vector3(6, 0, 0));

    body.MoveTo({0, 0, 9}, true);  // a priority order replaces any
    EXPECT_TRUE(body.isMovingWithPriority());
    body.MoveTo({1, 0, 1}, false);  // an AI order never replaces it
    body.StopMoving(false);         // nor cancels it
    EXPECT_EQ(body.pos, Vector3(0, 0, 9));
    EXPECT_TRUE(body.isMovingWithPriority());
    body.MoveTo({0, 0, -9}, true);
    EXPECT_EQ(body.pos, Vector3(0, 0, -9));
    body.StopMoving(true);
    EXPECT_FALSE(body.hasMoveTarget);
    EXPECT_FALSE(body.moveWithPriority);
    body.MoveTo({2, 0, 2}, false);  // after a priority stop the AI may order again
    EXPECT_EQ(body.pos, Vector3(2, 0, 2));
}

TEST_F(UnitBehaviourTest, AiRunsAtTheNearestEnemyAndStopsWhenNoneIsLeft) {
    CTools::battle().fightStarted = true;
    AnimalBody* hunter = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    AnimalBody* runner = Place(Unit(0, 1, factionType::ally), {-20, 0, 0});
    AnimalBody* enemy = Place(Unit(1, 0, factionType::enemy), {0, 0, 30});
    enemy->gameObject()->AddComponent<AnimalController>();  // stands still
    AIAnimalController::GiveBattleAIToAll();
    ASSERT_TRUE(hunter->GetComponent<AIAnimalController>());
    Step(30);
    AnimalBodyBehaviour& hunting = Act(hunter);
    EXPECT_TRUE(hunting.walking());
    EXPECT_EQ(hunting.pos, enemy->transform()->position());
    EXPECT_GT(hunter->transform()->position().z, 0.5f);

    // The player takes the runner elsewhere; the AI's targeting does not undo it.
    Act(runner).MoveTo({-20, 0, -40}, true);
    Step(150);
    EXPECT_EQ(Act(runner).pos, Vector3(-20, 0, -40));

    // The enemy falls: at its next look-around the AI unit stops, the runner goes on.
    enemy->currentpartlife = 0;
    Step(150);
    EXPECT_FALSE(hunting.walking());
    EXPECT_FALSE(hunting.hasMoveTarget);
    EXPECT_TRUE(Act(runner).walking());
    EXPECT_TRUE(Act(runner).isMovingWithPriority());
}

TEST_F(UnitBehaviourTest, UnitsWithAControllerAreLeftToIt) {
    AnimalBody* player = Unit(0, 1, factionType::ally);
    player->gameObject()->AddComponent<AnimalController>();
    AnimalBody* other = Unit(1, 0, factionType::enemy);
    AIAnimalController::GiveBattleAIToAll();
    EXPECT_FALSE(player->GetComponent<AIAnimalController>());
    EXPECT_TRUE(other->GetComponent<AIAnimalController>());
    AIAnimalController::GiveBattleAIToAll();
    EXPECT_EQ(other->gameObject()->GetComponents<AnimalController>().size(), 1u);
}

TEST_F(UnitBehaviourTest, AiWaitsForTheFight) {
    AnimalBody* unit = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    Place(Unit(1, 0, factionType::enemy), {0, 0, 10});
    AIAnimalController::GiveBattleAI(*unit);
    Step(60);
    EXPECT_FALSE(Act(unit).hasMoveTarget);
    CTools::battle().fightStarted = true;
    Step(2);
    EXPECT_TRUE(Act(unit).hasMoveTarget);
}

// Distance run in 0.1 seconds (five frames of one physics step each) towards a
// destination `ahead` away, before and during the fight.
struct SpeedCase {
    float ahead;
    bool fight;
    float run;
};
class SpeedBands : public UnitBehaviourTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedBands, RunsAtFullSpeedFarAndSlowerNear) {
    const SpeedCase c = GetParam();
    CTools::battle().fightStarted = c.fight;
    AnimalBody* unit = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    Step(1, 0.02);
    AnimalBodyBehaviour& body = Act(unit);
    body.MoveTo({0, 0, c.ahead}, false);
    // Each frame gives a move that the physics step of the next carries out: six
    // frames, five moves done.
    Step(6, 0.02);
    EXPECT_NEAR(unit->transform()->position().z, c.run, 0.004f);
    EXPECT_TRUE(body.hasMoveTarget);
    EXPECT_TRUE(body.walking());
}

// Default speed 50: 1.25 units a second, twice that in the fight; 0.8 of it
// between 0.22 and 0.8 from the destination.
INSTANTIATE_TEST_SUITE_P(Table, SpeedBands,
                         ::testing::Values(SpeedCase{10, false, 0.125f}, SpeedCase{10, true, 0.25f},
                                           SpeedCase{0.79f, true, 0.2f},
                                           SpeedCase{0.79f, false, 0.1f}));

TEST_F(UnitBehaviourTest, ArrivesWithin0_22AndTurnsAt160DegreesASecond) {
    CTools::battle().fightStarted = true;
    AnimalBody* unit = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    Step(1, 0.02);
    AnimalBodyBehaviour& body = Act(unit);
    body.MoveTo({0, 0, 0.21f}, true);
    Step(1, 0.02);
    EXPECT_FALSE(body.hasMoveTarget);
    EXPECT_FALSE(body.moveWithPriority);
    EXPECT_EQ(unit->animationManager->animationClip, unit->anim_idle);

    // A destination to the right: 0.25 seconds turn it 40 degrees.
    body.MoveTo({50, 0, 0}, false);
    Step(25, 0.01);
    EXPECT_NEAR(unit->transform()->eulerAngles().y, 40, 0.01f);
}

TEST_F(UnitBehaviourTest, BlockedByAFriendTheUnitTurnsAsideAndSwitchesSide) {
    AnimalBody* self = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    AnimalBody* friendUnit = Place(Unit(0, 1, factionType::ally), {0, 0, 1.4f});
    Pin(self);
    Pin(friendUnit);
    self->randoma = 3;
    // A multiple of the probe's rate: the running unit looks on its first frame.
    self->randomb = 6;
    Step();
    AnimalBodyBehaviour& body = Act(self);
    const Vector3 ahead{0, 0, 1};
    // (6 + trunc(now / 3)) even: to the right.
    body.CheckFront(ahead);
    EXPECT_EQ(body._num, 1);
    EXPECT_FALSE(self->enemyInContact);
    while (Now() < 3.0f) Step();
    body.CheckFront(ahead);
    EXPECT_EQ(body._num, -1);
    while (Now() < 6.0f) Step();
    body.CheckFront(ahead);
    EXPECT_EQ(body._num, 1);

    // Blocked, the unit turns off its path to the right at 160 degrees a second,
    // from the frame after the order (which starts straight on).
    body.MoveTo({0, 0, 10}, false);
    Step(6, 0.05);
    EXPECT_NEAR(self->transform()->eulerAngles().y, 160 * 0.25f, 0.5f);

    // Nothing in front: straight on.
    body.CheckFront({0, 0, -1});
    EXPECT_EQ(body._num, 0);

    // An enemy in contact ends the detour and becomes the one to attack.
    AnimalBody* enemy = Place(Unit(1, 0, factionType::enemy), {0.3f, 0, 1.2f});
    Pin(enemy);
    Step();
    body.CheckFront(ahead);
    EXPECT_EQ(body._num, 0);
    EXPECT_EQ(self->enemyInContact.get(), enemy);
}

// A unit sent ahead across the ground of each case for six seconds: how far it gets against
// the same walk on a level floor, whether it arrives, and how close it comes to the rocks
// and walls on its way.
TEST_F(UnitBehaviourTest, TheGroundSlowsAUnitInWaterAndUphillAndItGoesRoundRocksAndWalls) {
    using Ground = BattleGround;
    struct Case {
        const char* name;
        Ground ground;
        float goal;  // straight ahead
        // The share of the level walk it covers along its way, at least and at most.
        float least, most;
        bool arrives;
        // It must leave its straight line by this much (going round something).
        float swerve;
        float topHeight;  // the height it reaches, at least
    };
    Ground level;
    level.obstacles.push_back({{100, 100}, {100, 100}, 1});
    Ground water;
    water.pools.push_back({{0, 20}, 0, {4, 21}, 0.5f});
    Ground hill;
    hill.hills.push_back({{0, 20}, 18, 4});
    Ground rock;
    rock.obstacles.push_back({{0, 5}, {0, 5}, 1.2f});
    Ground wall;
    wall.obstacles.push_back({{-3, 5}, {8, 5}, 0.4f});
    const Case cases[] = {
        {"level floor", level, 40, 0.99f, 1.01f, false, 0, 0},
        {"shallow water", water, 40, 0.45f, 0.55f, false, 0, 0},
        {"uphill", hill, 40, 0.5f, 0.85f, false, 0, 1.0f},
        {"a rock in the way", rock, 12, 0, 1, true, 1.0f, 0},
        {"a wall in the way", wall, 12, 0, 1, true, 2.5f, 0},
    };
    CTools::battle().fightStarted = true;
    float levelWalk = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleGround::current() = c.ground;
        AnimalBody* unit = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
        Step(1, 0.02);
        Act(unit).MoveTo({0, 0, c.goal}, true);
        const float footprint = GroundFootprint(*unit);
        float closest = 1e9f, swerve = 0, top = 0;
        bool arrived = false;
        for (int frame = 0; frame < 300; ++frame) {
            Step(1, 0.02);
            const Vector3 at = unit->transform()->position();
            for (const BattleGround::Obstacle& o : c.ground.obstacles)
                closest = std::min(
                    closest, engine::Vector2::Distance({at.x, at.z}, o.Closest({at.x, at.z})) -
                                 o.radius - footprint);
            swerve = std::max(swerve, std::fabs(at.x));
            top = std::max(top, at.y);
            arrived = arrived || Vector3::Distance(at, {0, at.y, c.goal}) < 0.3f;
        }
        const float walked = unit->transform()->position().z;
        if (levelWalk == 0) levelWalk = walked;
        EXPECT_GE(walked, c.least * levelWalk);
        EXPECT_LE(walked, c.most * levelWalk);
        EXPECT_EQ(arrived, c.arrives);
        EXPECT_GE(swerve, c.swerve);
        EXPECT_GE(top, c.topHeight);
        EXPECT_GT(closest, -0.05f) << "it stood in a rock or a wall";
        engine::Destroy(unit->gameObject());
        Step();
    }
    EXPECT_GT(levelWalk, 12) << "six seconds on a level floor take it past the rock and the wall";
}

// A running unit looks ahead on one frame of every few, on its own frame by its phase,
// and keeps what it saw until it looks again.
TEST_F(UnitBehaviourTest, TheRunningUnitProbesAtItsRateAndKeepsWhatItSaw) {
    constexpr int every = AnimalBodyBehaviour::kFrontProbeEvery;
    for (int phase = 0; phase < every; ++phase) {
        SCOPED_TRACE(phase);
        AnimalBody* self = Place(Unit(0, 1, factionType::ally), {10.0f * phase, 0, 0});
        AnimalBody* friendUnit = Place(Unit(0, 1, factionType::ally), {10.0f * phase, 0, 1.4f});
        AnimalBody* enemy = Place(Unit(1, 0, factionType::enemy), {10.0f * phase, 0, -1.3f});
        Pin(self);
        Pin(friendUnit);
        Pin(enemy);
        self->randoma = 3;
        self->randomb = phase;
        Step();
        AnimalBodyBehaviour& body = Act(self);
        body.MoveTo({10.0f * phase, 0, 10}, false);
        // The first look comes on the frame the phase picks, not before.
        const int first = (every - phase) % every;
        for (int frame = 0; frame < first; ++frame) {
            Step();
            EXPECT_EQ(body._num, 0) << "frame " << frame;
        }
        Step();
        EXPECT_NE(body._num, 0);
        // Looking away from the friend, at the enemy behind: the unit sees it only at its
        // next look, and until then keeps the detour it had.
        body.MoveTo({10.0f * phase, 0, -10}, false);
        body._num = 1;
        for (int frame = 1; frame < every; ++frame) {
            Step();
            EXPECT_EQ(body._num, 1) << "frame " << frame;
            EXPECT_FALSE(self->enemyInContact);
        }
        Step();
        EXPECT_EQ(body._num, 0);
        EXPECT_EQ(self->enemyInContact.get(), enemy);
        engine::Destroy(self->gameObject());
        engine::Destroy(friendUnit->gameObject());
        engine::Destroy(enemy->gameObject());
        Step();
    }
}

TEST_F(UnitBehaviourTest, AnAttackHurtsOnlyTheFirstValidUnitInItsCapsule) {
    AnimalBody* attacker = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    OneSecondAttack(attacker);
    Pin(attacker);
    const Vector3 point = AttackPoint(attacker);
    // The torso of the fixture species is 1 above its feet and 0.4 wide; all three
    // torsos reach into the capsule (radius 0.4), the friend nearest.
    AnimalBody* friendUnit = Place(Unit(1, 0, factionType::ally), point + Vector3{0, -1, 0});
    AnimalBody* first = Place(Unit(1, 0, factionType::enemy), point + Vector3{0.35f, -1, 0});
    AnimalBody* second = Place(Unit(1, 0, factionType::enemy), point + Vector3{-0.5f, -1, 0});
    for (AnimalBody* unit : {friendUnit, first, second}) Pin(unit);
    auto hitTemplate = std::make_shared<engine::Template>("hitEffect", [](engine::GameObject&) {});
    services.hitEffect = hitTemplate.get();
    Vector3 struckAt;
    services.onHit = [&](AnimalBody&, AnimalBody& by) {
        struckAt = by.GetSelectHead()->GetRealTransform()->position();
    };
    Step();

    const int full = first->life();
    ASSERT_TRUE(Act(attacker).Attack());
    Step(15);  // 0.25 s
    EXPECT_LT(first->life(), full);
    EXPECT_EQ(second->life(), full);
    EXPECT_EQ(friendUnit->life(), full);
    using Hit = std::pair<AnimalBody*, AnimalBody*>;
    EXPECT_EQ(services.hits, (std::vector<Hit>{{first, attacker}}));
    ASSERT_EQ(TextsOf(attacker).size(), 1u);
    EXPECT_EQ(TextsOf(attacker)[0].text, "-" + std::to_string(full - first->life()));
    EXPECT_EQ(TextsOf(attacker)[0]._color, engine::Color::green());
    EXPECT_EQ(TextsOf(attacker)[0]._font, 28);
    EXPECT_EQ(TextsOf(attacker)[0]._duration, 2);
    engine::GameObject* effect = engine::GameObject::Find("hitEffect");
    ASSERT_TRUE(effect);
    EXPECT_NEAR(Vector3::Distance(effect->transform()->position(), struckAt), 0, 1e-5f);
    Step(30);
    EXPECT_FALSE(engine::GameObject::Find("hitEffect"));
}

// A landed blow lights the victim up for a moment and pushes it away from the striker by
// as much as the blow and the victim's weight say; then its own look comes back.
TEST_F(UnitBehaviourTest, ALandedBlowFlashesTheVictimAndPushesItBack) {
    AnimalBody* attacker = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    OneSecondAttack(attacker);
    Pin(attacker);
    const Vector3 point = AttackPoint(attacker);
    AnimalBody* victim = Place(Unit(1, 0, factionType::enemy), point + Vector3{0, -1, 0.2f});
    Pin(victim);
    Step();
    auto* renderer = victim->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    const auto own = renderer->sharedMaterials();
    const Vector3 before = victim->transform()->position();
    const int full = victim->life();

    ASSERT_TRUE(Act(attacker).Attack());
    Step(13);  // just past the blow at 0.2 s
    ASSERT_LT(victim->life(), full);
    ASSERT_FALSE(renderer->sharedMaterials().empty());
    EXPECT_NE(renderer->sharedMaterials()[0], own[0]) << "no flash";
    Step(static_cast<int>(AnimalBodyBehaviour::kKnockBackSeconds * 60) + 12);
    EXPECT_EQ(renderer->sharedMaterials(), own) << "the flash stayed";
    // Across the ground: the unit meanwhile settles to the height it holds.
    Vector3 moved = victim->transform()->position() - before;
    moved.y = 0;
    const float wanted =
        KnockBackDistance(AttackFamily::bite, full - victim->life(), victim->GetUnitMass());
    EXPECT_GT(wanted, 0.05f);
    EXPECT_NEAR(moved.magnitude(), wanted, 0.02f);
    EXPECT_GT(Vector3::Dot(moved.normalized(), Vector3::forward()), 0.9f) << "pushed sideways";
}

TEST_F(UnitBehaviourTest, AOneSecondAttackHitsAt0_2BlocksFor1_3AndEndsItsClipAt1) {
    AnimalBody* attacker = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    OneSecondAttack(attacker);
    Pin(attacker);
    const Vector3 point = AttackPoint(attacker);
    AnimalBody* victim = Place(Unit(1, 0, factionType::enemy), point + Vector3{0, -1, 0});
    Pin(victim);
    Step();
    AnimalBodyBehaviour& body = Act(attacker);
    body.MoveTo({0, 0, 20}, false);
    Step();
    const int full = victim->life();
    const float start = Now();
    ASSERT_TRUE(body.Attack());
    EXPECT_FALSE(body.hasMoveTarget);  // an attack stops the run
    EXPECT_EQ(attacker->animationManager->animationClip, attacker->anim_attack);
    float hitAt = -1, clipEndsAt = -1, freeAt = -1;
    while (Now() - start < 2 && freeAt < 0) {
        Step();
        if (hitAt < 0 && victim->life() < full) hitAt = Now() - start;
        if (clipEndsAt < 0 && attacker->animationManager->animationClip == attacker->anim_idle)
            clipEndsAt = Now() - start;
        if (freeAt < 0 && body.isCanAttack()) freeAt = Now() - start;
        if (freeAt < 0) {
            EXPECT_FALSE(body.Attack());
        }
    }
    const float frame = 1.0f / 60.0f + 1e-4f;
    EXPECT_GE(hitAt, 0.2f);
    EXPECT_LE(hitAt, 0.2f + frame);
    // Each of the two waits may end up to a frame late.
    EXPECT_GE(clipEndsAt, 1.0f);
    EXPECT_LE(clipEndsAt, 1.0f + 2 * frame);
    EXPECT_GE(freeAt, 1.3f);
    EXPECT_LE(freeAt, 1.3f + frame);
    EXPECT_EQ(victim->life() < full, true);
}

TEST_F(UnitBehaviourTest, MultiplayerHitsShowTheEffectButDealNoDamage) {
    GameModeManager::match().gameMode = GameModeType::Multiplayer;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    AnimalBody* attacker = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    OneSecondAttack(attacker);
    Pin(attacker);
    const Vector3 point = AttackPoint(attacker);
    cam->transform()->SetPosition(point + Vector3{0, 0, -10});
    AnimalBody* victim = Place(Unit(1, 0, factionType::enemy), point + Vector3{0, -1, 0});
    Pin(victim);
    auto hitTemplate = std::make_shared<engine::Template>("hitEffect", [](engine::GameObject&) {});
    services.hitEffect = hitTemplate.get();
    Vector3 struckAt;
    services.onHit = [&](AnimalBody&, AnimalBody& by) {
        struckAt = by.GetSelectHead()->GetRealTransform()->position();
    };
    Step();
    const int full = victim->life();
    ASSERT_TRUE(Act(attacker).Attack());
    Step(15);
    EXPECT_EQ(victim->life(), full);
    EXPECT_TRUE(TextsOf(attacker).empty());
    EXPECT_EQ(services.hits.size(), 1u);
    engine::GameObject* effect = engine::GameObject::Find("hitEffect");
    ASSERT_TRUE(effect);
    const Vector3 camera = cam->transform()->position();
    const Vector3 towardsCamera = struckAt + (camera - struckAt).normalized() * 0.3f;
    EXPECT_NEAR(Vector3::Distance(effect->transform()->position(), towardsCamera), 0, 1e-5f);
}

// A side-step lasts 0.3 seconds; the next may start 4 × (100 − rotateSpeed) ÷ 100
// seconds after the previous one started.
struct JinkCase {
    int rotateSpeed;
    float retryAt;
    bool allowed;
};
class JinkCoolDown : public UnitBehaviourTest, public ::testing::WithParamInterface<JinkCase> {};

TEST_P(JinkCoolDown, SideStepsAreSpacedByTheCoolDown) {
    const JinkCase c = GetParam();
    AnimalBody* unit = Place(Unit(0, 1, factionType::ally), {0, 0, 0});
    unit->rotateSpeed = c.rotateSpeed;
    Step();
    AnimalBodyBehaviour& body = Act(unit);
    const float start = Now();
    body.JinkRight();
    EXPECT_TRUE(body.isSliding());
    EXPECT_LT(body.GetAttackAnimTime(), 0);  // no attack while side-stepping
    EXPECT_EQ(unit->animationManager->animationClip, unit->anim_jink);
    while (Now() - start < 0.31f) Step();
    EXPECT_FALSE(body.isSliding());
    // Slid to its right (+X) at 6.5 a second, less the frames without a physics step.
    EXPECT_GT(unit->transform()->position().x, 1.2f);
    EXPECT_LT(unit->transform()->position().x, 1.96f);
    EXPECT_NEAR(unit->transform()->position().z, 0, 1e-3f);
    EXPECT_EQ(unit->animationManager->animationClip, unit->anim_idle);

    while (Now() - start < c.retryAt) Step();
    body.JinkLeft();
    EXPECT_EQ(body.isSliding(), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Table, JinkCoolDown,
                         ::testing::Values(JinkCase{50, 0.5f, false}, JinkCase{50, 1.98f, false},
                                           JinkCase{50, 2.02f, true}, JinkCase{100, 0.32f, true},
                                           JinkCase{75, 0.98f, false}, JinkCase{75, 1.02f, true}));

TEST_F(UnitBehaviourTest, InvincibilityLastsTwentySeconds) {
    AnimalBody* attacker = Unit(0, 1, factionType::ally);
    AnimalBody* victim = Unit(1, 0, factionType::enemy);
    victim->currentpartlife = 1000;
    auto* buff = victim->gameObject()->AddComponent<AnimalDeternalBuff>();
    EXPECT_EQ(buff->time, 20);
    engine::GameObject* effect = buff->effect.get();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->name(), "DeternalEffect");
    EXPECT_EQ(effect->transform()->parent(), victim->transform());
    EXPECT_EQ(effect->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(victim->injure(*attacker), 0);

    while (Now() < 19.9f) Step(1, 0.1);
    EXPECT_EQ(victim->injure(*attacker), 0);
    EXPECT_EQ(victim->life(), 1000);
    EXPECT_TRUE(victim->GetComponent<AnimalDeternalBuff>());
    while (Now() < 20.2f) Step(1, 0.1);
    EXPECT_FALSE(victim->GetComponent<AnimalDeternalBuff>());
    EXPECT_FALSE(victim->transform()->Find("DeternalEffect"));
    EXPECT_GT(victim->injure(*attacker), 0);
    EXPECT_LT(victim->life(), 1000);
}

TEST_F(UnitBehaviourTest, InvincibilityShowsTheContentsEffect) {
    auto glow = std::make_shared<engine::Template>("glow", [](engine::GameObject&) {});
    AnimalDeternalBuff::look().effectResource = glow.get();
    AnimalBody* unit = Unit(0, 1, factionType::ally);
    auto* buff = unit->gameObject()->AddComponent<AnimalDeternalBuff>();
    ASSERT_TRUE(buff->effect);
    EXPECT_EQ(buff->effect->name(), "glow");
    EXPECT_EQ(buff->effect->transform()->parent(), unit->transform());
    // Taken away early, the buff takes its effect along.
    engine::Destroy(buff);
    Step();
    EXPECT_FALSE(unit->transform()->Find("glow"));
    AnimalDeternalBuff::look().effectResource = nullptr;
}

}  // namespace
}  // namespace zarnoth::battle_test
