#include <gtest/gtest.h>

#include <optional>

#include "../input/BattleSceneFixture.h"
#include "CameraFakes.h"
#include "camera/EnemyArrow.h"
#include "camera/GameplayCamera.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "input/Player.h"

namespace zarnoth::input_test {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kWidth = 1280, kHeight = 720, kMargin = 48;

// Where the arrow stands and points for an enemy at a few places around a camera at the
// origin looking along +z: on the edge on the enemy's side, pointing out of the screen.
struct Placement {
    const char* name;
    Vector3 enemy;
    // Expected: none (the enemy is on screen), or its place and way on the screen.
    std::optional<Vector2> position, direction;
};

class EnemyArrowTest : public BattleSceneTest, public testing::WithParamInterface<Placement> {};

TEST_P(EnemyArrowTest, StandsOnTheEdgeOnTheEnemysSide) {
    const Placement& p = GetParam();
    engine::GameObject* go = MainCameraObject({0, 0, 0});
    engine::Camera* camera = go->GetComponent<engine::Camera>();
    camera->fieldOfView = 55;
    const std::optional<EdgeArrow> arrow = ArrowToward(*camera, p.enemy, kWidth, kHeight, kMargin);
    ASSERT_EQ(arrow.has_value(), p.position.has_value());
    EXPECT_EQ(OnScreen(*camera, p.enemy, kWidth, kHeight), !p.position);
    if (!arrow) return;
    EXPECT_NEAR(arrow->position.x, p.position->x, 1);
    EXPECT_NEAR(arrow->position.y, p.position->y, 1);
    EXPECT_NEAR(arrow->direction.x, p.direction->x, 0.02f);
    EXPECT_NEAR(arrow->direction.y, p.direction->y, 0.02f);
    EXPECT_NEAR(arrow->direction.magnitude(), 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, EnemyArrowTest,
    testing::Values(Placement{"AheadInSight", {2, 0, 10}, std::nullopt, std::nullopt},
                    Placement{"FarRight", {60, 0, 10}, Vector2{1232, 360}, Vector2{1, 0}},
                    Placement{"FarLeft", {-60, 0, 10}, Vector2{48, 360}, Vector2{-1, 0}},
                    Placement{"StraightBehind", {0, 0, -10}, Vector2{640, 672}, Vector2{0, 1}},
                    Placement{"BehindOnTheRight", {10, 0, -10}, Vector2{1232, 360}, Vector2{1, 0}},
                    Placement{"BehindOnTheLeft", {-10, 0, -3}, Vector2{48, 360}, Vector2{-1, 0}},
                    Placement{"HighAbove", {0, 40, 10}, Vector2{640, 48}, Vector2{0, -1}},
                    // Along the line to the screen's corner, which meets the top edge first.
                    Placement{"TowardTheTopRightCorner",
                              {200, 112.5f, 10},
                              Vector2{1194.7f, 48},
                              Vector2{0.8716f, -0.4903f}}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

// In the battle the arrow shows only while no enemy is on screen, and points to the
// nearest one.
class EnemyArrowInBattleTest : public BattleSceneTest {
  protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        BattleState::Provide(&battle);
        camera = MainCameraObject({0, 5, -20})->AddComponent<GameplayCamera>();
        camera->SetUnitOrders(&orders);
    }
    static const engine::OverlayItem* Arrow() {
        for (const engine::OverlayItem& item : engine::GUI::Drawn())
            if (item.kind == engine::OverlayItem::Kind::Texture && item.texture &&
                item.texture->name == "EdgeArrow")
                return &item;
        return nullptr;
    }
    GameplayCamera* camera = nullptr;
    camera_test::FakeBattleState battle;
    camera_test::RecordedOrders orders;
};

TEST_F(EnemyArrowInBattleTest, ShowsOnlyWhileNoEnemyIsInSight) {
    Unit(factionType::ally, {0, 0, 0});
    AnimalBody* inSight = Unit(factionType::enemy, {0, 0, 8});
    Step(10);
    ASSERT_NE(Player::animalSelected(), nullptr);
    EXPECT_EQ(Arrow(), nullptr) << "an enemy is in sight";

    // The one in sight is gone; of two behind the camera, the nearer is on its right.
    engine::Destroy(inSight->gameObject());
    Unit(factionType::enemy, {30, 0, -40});
    Unit(factionType::enemy, {-60, 0, -60});
    Step(2);
    const engine::OverlayItem* arrow = Arrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_GT(arrow->rect.x + arrow->rect.width / 2, kWidth * 0.9f) << "on the right edge";

    // Over at the result.
    battle.ended = true;
    Step(2);
    EXPECT_EQ(Arrow(), nullptr);
}

}  // namespace
}  // namespace zarnoth::input_test
