/*
 * Drives the battle panel's on-screen stick and two buttons with scripted touches, keys and
 * pointer moves, then checks which unit is selected, which orders go out and what the movement
 * axes read. The fixture loads the panel into a battle scene before each test. The controls start
 * hidden, so the tests first make one touch to bring them up. Scripted input is seen by the frames
 * that Step runs, so a check on its effect has to come after a Step, while a button's Press acts
 * at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../camera/CameraFakes.h"
#include "../input/BattleSceneFixture.h"
#include "army/BattlePanel.h"
#include "camera/GameplayCamera.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "input/ControllersManager.h"
#include "input/Player.h"

namespace zarnoth::input_test {
namespace {

using engine::KeyCode;

class MobilePhoneUITest : public BattleSceneTest {
  protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        OpenBattlePanel();
    }

    // Called again by a test that changes scene, so that panel and the Part lookups refer to the
    // copy made for the new battle. A failed ASSERT_NE returns from this method only, not from its
    // caller.
    void OpenBattlePanel() {
        panel = LoadBattlePanel();
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        Step();
    }

    static engine::GameObject* Part(const char* name) {
        return Ui(std::string("battlePanel/mobileControls/") + name);
    }
    static engine::Button* Button(const char* name) {
        return Part(name)->GetComponent<engine::Button>();
    }
    // The stick's state is the answer, and both buttons are expected to match it. A state where
    // only some of the three show therefore fails here, even if the caller's own expectation
    // holds.
    static bool ControlsShown() {
        const bool stick = Part("joystick")->activeSelf();
        EXPECT_EQ(Part("ChangeRoleButton")->activeSelf(), stick);
        EXPECT_EQ(Part("AttackButton")->activeSelf(), stick);
        return stick;
    }
    static engine::Rect StickArea() {
        return Part("joystick")->GetComponent<engine::RectTransform>()->worldRect();
    }
    // A complete tap with finger 0. The Step between down and up gives a frame in which the finger
    // is down; without it both events would fall into the same frame. The finger is free again
    // afterwards.
    void Touch() {
        Keys().TouchDown(0, {640, 360});
        Step();
        Keys().TouchUp(0);
        Step(2);
    }

    engine::GameObject* panel = nullptr;
};

TEST_F(MobilePhoneUITest, ControlsShowWhileThePlayerPlaysByTouch) {
    EXPECT_FALSE(ControlsShown()) << "hidden until a finger touches the screen";
    Touch();
    EXPECT_TRUE(ControlsShown());

    Keys().TapKey(KeyCode::W);
    Step();
    EXPECT_FALSE(ControlsShown()) << "the keyboard hides them";

    // The pointer moves the platform reports with a finger do not count as the mouse.
    Keys().TouchDown(0, {640, 360});
    Keys().MovePointerTo({640, 360});
    Step();
    EXPECT_TRUE(ControlsShown());
    Keys().TouchUp(0);
    Step(2);
    // Finger 0 is up and two frames have passed, so this pointer move can only be the mouse's. The
    // earlier one came with the finger down and left the controls on.
    Keys().MovePointerBy({12, 0});
    Step();
    EXPECT_FALSE(ControlsShown()) << "the mouse with no finger down hides them";

    // The choice lasts the run: the next battle opens with the touch controls.
    Touch();
    GoTo("menu");
    GoTo("arena");
    OpenBattlePanel();
    EXPECT_TRUE(ControlsShown());
}

TEST_F(MobilePhoneUITest, ButtonsChangeUnitAndAttackThroughTheBattleCamera) {
    camera_test::FakeBattleState battle;
    BattleState::Provide(&battle);
    auto* camera = MainCameraObject({0, 5, -20})->AddComponent<GameplayCamera>();
    camera_test::RecordedOrders orders;
    camera->SetUnitOrders(&orders);
    AnimalBody* a = Unit(factionType::ally, {0, 0, 0});
    AnimalBody* b = Unit(factionType::ally, {2, 0, 0});
    // Two allies give the change of unit somewhere to go, from a to b, and the enemy gives the
    // battle another side.
    Unit(factionType::enemy, {0, 0, 12});
    Step(3);
    ASSERT_EQ(Player::animalSelected(), a);
    Touch();

    Button("ChangeRoleButton")->Press();
    EXPECT_EQ(Player::animalSelected(), b);
    Button("AttackButton")->Press();
    // The attack is recorded for b and not for a, so the order goes to the unit that the press
    // before it selected.
    EXPECT_EQ(orders.attacks, std::vector<AnimalBody*>{b});
    EXPECT_FALSE(engine::Log::Contains("no battle camera"));
}

TEST_F(MobilePhoneUITest, APressWithoutABattleCameraLogsOneError) {
    Touch();
    // Two rounds of two buttons make four presses without a camera, yet one message is expected:
    // it is logged once for both buttons together, not once per press or per button.
    for (int i = 0; i < 2; ++i) {
        Button("ChangeRoleButton")->Press();
        Button("AttackButton")->Press();
    }
    int errors = 0;
    for (const auto& entry : engine::Log::Captured())
        errors += entry.message.find("MobilePhoneUI: no battle camera") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(MobilePhoneUITest, TheStickFeedsTheMovementAxes) {
    Touch();
    const engine::Rect area = StickArea();
    const engine::Vector2 centre = area.center();
    const float radius = area.width / 2;
    ASSERT_GT(radius, 40);

    Keys().TouchDown(1, centre);
    Step();
    EXPECT_EQ(ControllersManager::GetMouseMoveH(), 0);
    Keys().TouchMove(1, centre + engine::Vector2{radius * 2, 0});  // past the rim: full right
    Step();
    EXPECT_NEAR(ControllersManager::GetMouseMoveH(), 1, 1e-4f);
    EXPECT_NEAR(ControllersManager::GetMouseMove(), 0, 1e-4f);
    // An axis is the finger's offset divided by the radius, held within the rim: two radii to the
    // right gave 1, not 2, and half a radius down gives -0.5. The sideways axis falls back to 0
    // because the new position replaces the old one and is not added to it.
    Keys().TouchMove(1, centre + engine::Vector2{0, -radius / 2});
    Step();
    EXPECT_NEAR(ControllersManager::GetMouseMoveH(), 0, 1e-4f);
    EXPECT_NEAR(ControllersManager::GetMouseMove(), -0.5f, 1e-4f);
    const engine::Vector2 knob =
        Part("joystick/knob")->GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_LT(knob.y, -10) << "the knob follows the finger";

    // Another finger landing elsewhere does not take the stick over.
    Keys().TouchDown(2, {900, 500});
    Keys().TouchMove(2, {950, 500});
    Step();
    EXPECT_NEAR(ControllersManager::GetMouseMove(), -0.5f, 1e-4f);

    Keys().TouchUp(1);
    Step(2);
    EXPECT_EQ(ControllersManager::GetMouseMove(), 0) << "lifting the finger lets go";

    engine::Destroy(panel);
    // The destruction gets a frame to take effect before the stick is looked up.
    Step();
    EXPECT_EQ(ControllersManager::touchStick(), nullptr) << "gone with the controls";
}

TEST_F(MobilePhoneUITest, AFingerLandingOutsideTheStickMovesNothing) {
    Touch();
    const engine::Rect area = StickArea();
    Keys().TouchDown(1, {area.xMax() + 40, area.center().y});
    Step();
    Keys().TouchMove(1, area.center());
    Step(2);
    EXPECT_EQ(ControllersManager::GetMouseMoveH(), 0);
    EXPECT_EQ(ControllersManager::GetMouseMove(), 0);
}

}  // namespace
}  // namespace zarnoth::input_test
