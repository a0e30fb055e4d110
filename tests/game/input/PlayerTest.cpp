/*
 * Checks how the player picks units and uses objects with the pointer, and how selection and pause
 * affect that. The fixture puts a Player on a camera object, and its helpers turn world points
 * into pointer positions and clicks, stepping the engine after each change so that the player sees
 * it. Tests then read the player's fields for what is under the pointer, or the static selection
 * for the chosen unit. What is pointed at and what is selected are separate states.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleSceneFixture.h"
#include "battle/UnitServices.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/TextMesh.h"
#include "input/Player.h"
#include "input/Usable.h"

namespace zarnoth::input_test {
namespace {

using engine::Vector3;

// A machine standing in the scene that counts its uses.
class CountingUsable : public Usable {
  public:
    int uses = 0;
    void Use() override { ++uses; }
    std::string GetHoverText() override { return "Open"; }
};

class PlayerTest : public BattleSceneTest {
  protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        engine::GameObject* go = MainCameraObject({0, 3, -10});
        lens = go->GetComponent<engine::Camera>();
        player = go->AddComponent<Player>();
        Step();
    }

    // Puts the pointer over a world point.
    void PointAt(Vector3 world) {
        // Projecting through the same camera the player sits on means the pointer's ray passes
        // through the world point again.
        const Vector3 p = lens->WorldToScreenPoint(world);
        Keys().MovePointerTo({p.x, p.y});
        Step();
    }
    // Press and release each get their own frame, and the button ends up, so a second Click counts
    // as a new press.
    void Click() {
        Keys().PressMouseButton(0);
        Step();
        Keys().ReleaseMouseButton(0);
        Step();
    }

    // A box with a usable part and a label, centred at `position`.
    CountingUsable* Machine(Vector3 position) {
        engine::GameObject* go = engine::GameObject::Create("machine");
        go->transform()->SetPosition(position);
        go->AddComponent<engine::BoxCollider>();
        auto* usable = go->AddComponent<CountingUsable>();
        engine::GameObject* label = engine::GameObject::Create("label", go->transform());
        usable->text = label->AddComponent<engine::TextMesh>();
        return usable;
    }

    static Vector3 ColliderCentre(const AnimalBody& unit) {
        // The box the unit runs with while it lives.
        return unit.transform()->TransformPoint(unit.UnitShape()->center());
    }

    engine::Camera* lens = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerTest, ANewPlayerSetsTheCloseLensAndSwitchesDepthOfFieldOff) {
    engine::PostProcessProfile::DepthOfField& dof = engine::PostProcessProfile::depthOfField();
    // All four values differ from the expected ones, so a match can only come from the Player
    // added next. The one made in SetUp ran before these were written.
    dof = {true, 7.0f, 2.0f, 30.0f};
    MainCameraObject({0, 3, -10})->AddComponent<Player>();
    EXPECT_FALSE(dof.enabled);
    EXPECT_FLOAT_EQ(dof.focusDistance, 0.1f);
    EXPECT_FLOAT_EQ(dof.aperture, 0.9f);
    EXPECT_FLOAT_EQ(dof.focalLength, 45.0f);
}

TEST_F(PlayerTest, SelectingMovesTheOutline) {
    AnimalBody* a = Unit(factionType::ally, {0, 0, 0});
    AnimalBody* b = Unit(factionType::ally, {3, 0, 0});
    EXPECT_TRUE(player->UpdateSelectedAnimalBody(a));
    // The result tells whether the selection changed, so choosing the same unit again answers
    // false and leaves its outline on.
    EXPECT_FALSE(player->UpdateSelectedAnimalBody(a));
    EXPECT_TRUE(Outlined(*a));
    EXPECT_TRUE(player->UpdateSelectedAnimalBody(b));
    EXPECT_FALSE(Outlined(*a));
    EXPECT_TRUE(Outlined(*b));
    EXPECT_EQ(player->GetCurrentPlayerAnimalBody(), b);
    EXPECT_EQ(Player::animalSelected(), b);
    EXPECT_TRUE(UnitServices::Get().IsPlayerUnit(*b));
    // Null is a valid choice that clears the selection, and it counts as a change because a unit
    // was selected.
    EXPECT_TRUE(player->UpdateSelectedAnimalBody(nullptr));
    EXPECT_FALSE(Outlined(*b));
    EXPECT_EQ(Player::animalSelected(), nullptr);
}

TEST_F(PlayerTest, ThePointerFindsTheUnitUnderIt) {
    AnimalBody* unit = Unit(factionType::enemy, {0, 0, 0});
    Step();
    PointAt(ColliderCentre(*unit));
    EXPECT_EQ(player->currentPlayerAnimalBody.get(), unit);
    PointAt({30, 3, 0});  // empty sky
    EXPECT_EQ(player->currentPlayerAnimalBody.get(), nullptr);
    EXPECT_FALSE(player->hasPointerHit);
}

TEST_F(PlayerTest, ClickingTheGroundNextToAUnitPicksIt) {
    AnimalBody* unit = Unit(factionType::enemy, {0, 0, 0});
    const Vector3 centre = ColliderCentre(*unit);
    engine::GameObject* ground = engine::GameObject::Create("ground");
    // The slab is 0.2 thick, so its top lies at centre.y - 0.6 + 0.1 = centre.y - 0.5, the height
    // of the point aimed at below.
    ground->transform()->SetPosition({0, centre.y - 0.6f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40, 0.2f, 40});
    Step();
    const Vector3 beside{centre.x + 0.75f, centre.y - 0.5f, centre.z};
    PointAt(beside);
    ASSERT_TRUE(player->hasPointerHit);
    ASSERT_NEAR(player->pointerHitPoint.y, centre.y - 0.5f, 0.05f);  // on the ground
    EXPECT_EQ(player->currentPlayerAnimalBody.get(), nullptr);       // not without a click
    // The press is held here instead of using Click, so the pick is checked in the frame of the
    // press.
    Keys().PressMouseButton(0);
    Step();
    EXPECT_EQ(player->currentPlayerAnimalBody.get(), unit);
    Keys().ReleaseMouseButton(0);
    Step();
}

TEST_F(PlayerTest, NearObjectsShowTheirTextAndCanBeUsed) {
    // The unit stands away from both machines and is selected beforehand, so that its release by
    // the use can be seen.
    AnimalBody* unit = Unit(factionType::ally, {-6, 0, 0});
    player->UpdateSelectedAnimalBody(unit);
    // The centre is 8 ahead of the camera, and the near face of the box is half a unit closer.
    CountingUsable* near = Machine({0, 3, -2});  // 7.5 from the camera
    CountingUsable* far = Machine({4, 3, 8});    // 18.5 away
    Step();

    PointAt({0, 3, -2});
    EXPECT_EQ(player->hoveredUsable.get(), near);
    EXPECT_EQ(near->text->text, "Open");
    Click();
    EXPECT_EQ(near->uses, 1);
    EXPECT_EQ(Player::animalSelected(), nullptr);  // using an object lets the unit go

    PointAt({4, 3, 8});
    EXPECT_EQ(player->hoveredUsable.get(), nullptr);
    EXPECT_EQ(near->text->text, "");  // the label of the object left behind is cleared
    EXPECT_EQ(far->text->text, "");
    Click();
    EXPECT_EQ(far->uses, 0);
}

TEST_F(PlayerTest, NothingIsPickedWhilePaused) {
    AnimalBody* unit = Unit(factionType::enemy, {0, 0, 0});
    CTools::state().isPaused = true;
    PointAt(ColliderCentre(*unit));
    EXPECT_EQ(player->currentPlayerAnimalBody.get(), nullptr);
    CTools::state().isPaused = false;
    // The pointer has not moved since the paused check, so the player has to look under it again
    // by itself. This also proves that the pointer was over the unit all along.
    Step();
    EXPECT_EQ(player->currentPlayerAnimalBody.get(), unit);
}

}  // namespace
}  // namespace zarnoth::input_test
