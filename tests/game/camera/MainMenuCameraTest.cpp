/*
 * Drives the menu camera with scripted pointer, keys and gamepad and checks its effect on units,
 * host and view. The picking tests freeze the camera on a view equal to its own pose, so world
 * points can be turned into pointer positions; the orbit and fixed-view tests build the whole rig
 * and let it turn or fly. Input is set through Keys() and frames are then stepped for the camera
 * to act on it. Results are read from the recording host, the selected unit and the camera's own
 * angles, zoom and position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "../input/BattleSceneFixture.h"
#include "camera/MainMenuCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "modes/MapScenes.h"

namespace zarnoth::input_test {
namespace {

using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

// The menu's answers, recorded; the garage is the rectangle of half-size 12 x 10 at the
// origin.
struct FakeHost : MenuCameraHost {
    // Starts in the army editor, where a click offers removal; MenuOrbitTest switches it off for
    // the idle turn.
    bool editing = true;
    // Keeps call order and repeats, so a test can compare the whole sequence of offers.
    std::vector<AnimalBody*> opened;
    int closes = 0;

    bool IsEditingArmy() const override { return editing; }
    void OpenUndeployWindow(AnimalBody& unit) override { opened.push_back(&unit); }
    void CloseUndeployWindow() override { ++closes; }
    // Clamps x and z separately and leaves the height alone: {18, 0, 3} becomes {12, 0, 3}.
    Vector3 CaculateDeployedAnimalPos(Vector3 p) const override {
        return {std::clamp(p.x, -12.0f, 12.0f), p.y, std::clamp(p.z, -10.0f, 10.0f)};
    }
};

// Counts log entries that contain the fragment; an entry holding it twice still counts once.
int LogCount(std::string_view fragment) {
    int n = 0;
    for (const engine::Log::Entry& entry : engine::Log::Captured())
        if (entry.message.find(fragment) != std::string::npos) ++n;
    return n;
}

// camera and lens stay null until StillCamera or the orbit fixture's SetUp fills them, so one of
// the two has to run before PointAt or FloorUnderPointer.
class MainMenuCameraTest : public BattleSceneTest {
  protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(AirportLayer());
        // A box 1 high centred at -0.5 has its top at y = 0, the floor level that
        // FloorUnderPointer solves for.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
    }

    // A camera over the garage, held still on a view of its own so that a pointer
    // position keeps meaning the same ground point.
    void StillCamera() {
        engine::GameObject* go = MainCameraObject({0, 14, -14});
        go->transform()->LookAt(Vector3::zero());
        lens = go->GetComponent<engine::Camera>();
        lens->fieldOfView = 55;
        camera = go->AddComponent<MainMenuCamera>();
        camera->SetHost(&host);
        engine::GameObject* lookout = engine::GameObject::Create("lookout");
        // Copied after LookAt, so the view's pose equals the camera's and flying to it moves
        // nothing. Taken earlier, the camera would swing away while a test is aiming.
        lookout->transform()->SetPositionAndRotation(go->transform()->position(),
                                                     go->transform()->rotation());
        // The first slot is the one mixMachine1 shows, which is the view chosen next.
        camera->SetMachineViews(lookout->transform(), nullptr, nullptr);
        camera->SetView(AnimalBuyMixStateType::mixMachine1);
    }

    // A unit standing in the garage, listed as deployed.
    AnimalBody* GarageUnit(Vector3 position) {
        AnimalBody* unit = Unit(factionType::ally, position);
        // Q and E walk this list in order, so the order of GarageUnit calls is the order the tests
        // expect.
        CTools::battle().deployedAnimals.emplace_back(unit, 0, 0, position);
        return unit;
    }

    // Projects with the camera's pose at this moment, then runs one frame; the pointer stays on
    // the world point as long as the camera does not move.
    void PointAt(Vector3 world) {
        const Vector3 p = lens->WorldToScreenPoint(world);
        Keys().MovePointerTo({p.x, p.y});
        Step();
    }
    // Where the pointer's ray meets the floor.
    Vector3 FloorUnderPointer() const {
        const engine::Ray ray = lens->ScreenPointToRay(engine::Input::mousePosition());
        // Solves origin.y + t * direction.y = 0 for t. From height 14 with direction.y = -0.7, t
        // is 20. The ray must not run level with the floor.
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }
    static Vector3 ColliderCentre(const AnimalBody& unit) {
        return unit.GetComponentInChildren<engine::Collider>()->transform()->position();
    }
    // Leaves the button held, so the frames stepped until Release count as one press.
    void Press() {
        Keys().PressMouseButton(0);
        Step();
    }
    void Release() {
        Keys().ReleaseMouseButton(0);
        Step();
    }
    void Tap(KeyCode key) {
        Keys().TapKey(key);
        Step();
    }
    // Frames are counted at 60 a second, so 2 seconds are 120 steps; rounding keeps a float
    // product just under a whole number from losing a frame.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    FakeHost host;
    MainMenuCamera* camera = nullptr;
    engine::Camera* lens = nullptr;
};

// --- picking and dragging -------------------------------------------------------------

TEST_F(MainMenuCameraTest, AShortClickOnAUnitWhileEditingOffersItsRemoval) {
    StillCamera();
    AnimalBody* unit = GarageUnit({2, 0, 1});
    Step(20);
    PointAt(ColliderCentre(*unit));
    Press();
    // Asked while the button is still down, one frame into the press.
    EXPECT_TRUE(camera->IsQuickClick());
    Release();
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], unit);
    EXPECT_EQ(host.closes, 0);
    EXPECT_EQ(Player::animalSelected(), unit);

    // Outside the army editor the same click lets the unit go.
    host.editing = false;
    // The pointer has not moved, so this click lands on the same unit and the editing flag is the
    // one thing that differs.
    Press();
    Release();
    EXPECT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(Player::animalSelected(), nullptr);
}

TEST_F(MainMenuCameraTest, ALongPressDragsTheUnitAndReleasingClosesTheWindow) {
    StillCamera();
    AnimalBody* unit = GarageUnit({2, 0, 1});
    Step(20);
    // Read after the 20 frames, so any movement during them is not mistaken for part of the drag.
    const Vector3 start = unit->transform()->position();
    PointAt(ColliderCentre(*unit));
    Press();
    // The pointer aims at the collider, and its ray may meet the floor some way from the unit.
    // Measuring the drag from this floor point makes the pointer's shift on the floor equal the
    // unit's shift.
    const Vector3 grabbed = FloorUnderPointer();
    const Vector3 shift{-5, 0, 3};
    // One frame per step, each about 0.17 left and 0.1 forward; the last lands exactly on grabbed
    // + shift.
    for (int i = 1; i <= 30; ++i) PointAt(grabbed + shift * (static_cast<float>(i) / 30));
    EXPECT_FALSE(camera->IsQuickClick());
    // From about {2, 0, 1} the unit should reach about {-3, 0, 4}, well inside the garage, so the
    // host's clamp does not alter the result.
    EXPECT_NEAR(unit->transform()->position().x, start.x + shift.x, 0.05f);
    EXPECT_NEAR(unit->transform()->position().z, start.z + shift.z, 0.05f);

    Release();
    // Editing is still on, yet a drag ends without an offer of removal and lets the unit go.
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(Player::animalSelected(), nullptr);
}

TEST_F(MainMenuCameraTest, DraggingPastTheGarageEdgeKeepsTheUnitOnTheEdge) {
    StillCamera();
    AnimalBody* unit = GarageUnit({8, 0, 0});
    Step(20);
    PointAt(ColliderCentre(*unit));
    Press();
    const Vector3 grabbed = FloorUnderPointer();
    // The unit starts at x = 8, reaches the edge at i = 8 (8 + 4 = 12) and is held there while the
    // pointer goes on towards 18.
    for (int i = 1; i <= 20; ++i) PointAt(grabbed + Vector3{0.5f * i, 0, 0});  // 10 to the right
    EXPECT_NEAR(unit->transform()->position().x, 12, 1e-3f);
    Release();
}

TEST_F(MainMenuCameraTest, QAndEWalkTheDeployedUnitsRoundAndOfferEach) {
    StillCamera();
    AnimalBody* a = GarageUnit({-4, 0, 0});
    AnimalBody* b = GarageUnit({0, 0, 0});
    AnimalBody* c = GarageUnit({4, 0, 0});
    Step();
    Tap(KeyCode::Q);  // nothing selected: the first one
    EXPECT_EQ(Player::animalSelected(), a);
    Tap(KeyCode::Q);
    Tap(KeyCode::Q);
    EXPECT_EQ(Player::animalSelected(), c);
    Tap(KeyCode::Q);  // past the third: the first again
    EXPECT_EQ(Player::animalSelected(), a);
    // The index counts from 0, so going on from c at 2 wraps to 0.
    EXPECT_EQ(camera->selectedIndex, 0);
    Tap(KeyCode::E);  // back from the first: the last
    EXPECT_EQ(Player::animalSelected(), c);
    // Every key tap made an offer, including the repeats of a and c after the wraps.
    EXPECT_EQ(host.opened, (std::vector<AnimalBody*>{a, b, c, a, c}));

    // With no unit selected E starts from the first as well.
    camera->UpdateSelectedAnimalBody(nullptr);
    Tap(KeyCode::E);
    EXPECT_EQ(Player::animalSelected(), a);
}

// --- the orbit ------------------------------------------------------------------------

class MenuOrbitTest : public MainMenuCameraTest {
  protected:
    // Replaces StillCamera: the rig supplies camera and lens, and the pivot is found as the parent
    // of camPos. Editing is turned off so that the view circles by itself unless a test says
    // otherwise.
    void SetUp() override {
        MainMenuCameraTest::SetUp();
        garage = engine::GameObject::Create("Garage")->transform();
        camera = CreateMainMenuCamera(garage);
        lens = camera->GetComponent<engine::Camera>();
        camera->SetHost(&host);
        host.editing = false;
        pivot = camera->camPos()->parent();
        // The middle of the 1280 x 720 picture.
        Keys().MovePointerTo({640, 360});
    }

    // Measured from the camera itself, not from camPos, so it also shows whether the camera has
    // caught up with the rig.
    float DistanceToPivot() const {
        return Vector3::Distance(camera->transform()->position(), pivot->position());
    }

    engine::Transform* garage = nullptr;
    engine::Transform* pivot = nullptr;
};

TEST_F(MenuOrbitTest, TheRigStartsAboveTheGarageLookingAtIt) {
    EXPECT_EQ(camera->gameObject()->tag(), "MainCamera");
    EXPECT_EQ(CTools::mainCamera(), lens);
    EXPECT_NEAR(camera->camAngleZ, 10, 1e-3f);
    EXPECT_NEAR(DistanceToPivot(), 14, 1e-3f);
    // The centre and the far half of the garage are in the picture.
    for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{-12, 0, 10}, Vector3{12, 0, 10}}) {
        const Vector3 p = lens->WorldToScreenPoint(garage->TransformPoint(point));
        // A point behind the lens can still project inside the picture, so the depth has to be
        // checked as well.
        EXPECT_GT(p.z, 0);
        EXPECT_TRUE(p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720) << p.x << ", " << p.y;
    }
}

TEST_F(MenuOrbitTest, OutsideTheEditorTheViewTurnsSlowlyAndSettles) {
    // Both values start away from rest, so the test sees them return: the elevation from 40 to 10,
    // the zoom from 2 to 1.
    camera->camAngleZ = 40;
    camera->zoom = 2;
    const float startHeading = camera->camAngleY;
    const float startTime = engine::Time::time();
    Seconds(40);
    const float elapsed = engine::Time::time() - startTime;
    // The heading falls 5 degrees a second and is not wrapped, so 40 seconds take off about 200.
    // The engine's own clock is used so that step rounding does not count as error.
    EXPECT_NEAR(camera->camAngleY, startHeading - 5 * elapsed, 0.05f);
    EXPECT_NEAR(camera->camAngleZ, 10, 0.01f);
    EXPECT_NEAR(camera->zoom, 1, 0.01f);
    EXPECT_NEAR(DistanceToPivot(), 14, 0.1f);
    // The camera rides 10 degrees up the arm.
    const Vector3 arm = camera->transform()->position() - pivot->position();
    // Height over arm length is the sine of the elevation: with an arm of 14, 10 degrees means
    // about 2.4 up.
    EXPECT_NEAR(std::asin(arm.y / arm.magnitude()) * engine::Mathf::Rad2Deg, 10, 0.5f);
}

TEST_F(MenuOrbitTest, InTheEditorTheRightButtonTurnsAndTheWheelZooms) {
    host.editing = true;
    // One frame with editing on before the heading is read, so the comparison starts inside the
    // editor.
    Step();
    const float heading = camera->camAngleY;
    Keys().PressMouseButton(1);
    for (int i = 0; i < 10; ++i) {
        Keys().MovePointerBy({10, 0});
        Step();
    }
    Keys().ReleaseMouseButton(1);
    Step();
    // Checks the direction and that the turn is noticeable, leaving the turning speed free to
    // change.
    EXPECT_GT(camera->camAngleY, heading + 1);

    // Far past the limits (the right stick turns it too): the elevation stops at 50 and
    // -5, the zoom at 0 and 2.
    Keys().ConnectGamepad();
    Keys().PressMouseButton(1);
    // Stick down raises the elevation and stick up lowers it; two seconds each way are enough to
    // run into the limit, so exact values can be expected.
    Keys().MoveStick(engine::GamepadStick::Right, {0, -1});
    Seconds(2);
    EXPECT_FLOAT_EQ(camera->camAngleZ, 50);
    Keys().MoveStick(engine::GamepadStick::Right, {0, 1});
    Seconds(2);
    EXPECT_FLOAT_EQ(camera->camAngleZ, -5);
    Keys().MoveStick(engine::GamepadStick::Right, {0, 0});
    Keys().ReleaseMouseButton(1);
    // The stick is centred and the button up by now, so the wheel acts alone. Scrolling up brings
    // the zoom to 0, down to 2.
    Keys().Scroll({0, 10});
    Step();
    EXPECT_FLOAT_EQ(camera->zoom, 0);
    Keys().Scroll({0, -10});
    Step();
    EXPECT_FLOAT_EQ(camera->zoom, 2);
    Seconds(3);
    // The zoom value jumps at once, but the arm needs time to follow. It lies along the pivot's
    // local x: 14 long at zoom 1, 24 at zoom 2.
    EXPECT_NEAR(camera->camPos()->localPosition().x, 24, 0.01f);
}

TEST_F(MenuOrbitTest, WithoutAHostTheViewStillCirclesAndSaysSoOnce) {
    camera->SetHost(nullptr);
    const float heading = camera->camAngleY;
    Seconds(2);
    Press();
    Release();
    // Two seconds at 5 degrees a second make 10; the bound of 9 leaves some slack.
    EXPECT_LT(camera->camAngleY, heading - 9);
    // The camera ran about 122 frames and a click without a host, and still logged the message a
    // single time.
    EXPECT_EQ(LogCount("gave the camera no host"), 1);
}

// --- the fixed views ------------------------------------------------------------------

TEST_F(MenuOrbitTest, TheMachineButtonsCycleItsThreeViews) {
    using V = AnimalBuyMixStateType;
    // A starting view, a direction and the view expected. Going forward from the garage enters at
    // the first machine view; going back from the cutscene, which is outside the cycle, enters at
    // the output.
    struct Case {
        V from;
        bool next;
        V to;
    };
    for (const Case& c :
         {Case{V::garage, true, V::mixMachine1}, Case{V::mixMachine1, true, V::mixMachine2},
          Case{V::mixMachine2, true, V::mixMachineOutput},
          Case{V::mixMachineOutput, true, V::mixMachine1},
          Case{V::mixMachine1, false, V::mixMachineOutput},
          Case{V::mixMachineOutput, false, V::mixMachine2},
          Case{V::mixMachine2, false, V::mixMachine1},
          Case{V::buyAnimalCutscene, false, V::mixMachineOutput}}) {
        camera->SetView(c.from);
        const bool output = c.next ? camera->NextMachineView() : camera->PreviousMachineView();
        EXPECT_EQ(camera->GetView(), c.to)
            << static_cast<int>(c.from) << (c.next ? " next" : " previous");
        // The returned flag tells whether the view just reached is the output one.
        EXPECT_EQ(output, c.to == V::mixMachineOutput);
    }
    EXPECT_TRUE(camera->ShowBuyCutsceneView());
    EXPECT_EQ(camera->GetView(), V::buyAnimalCutscene);
    EXPECT_TRUE(camera->ShowGarageView());
    EXPECT_EQ(camera->GetView(), V::garage);
}

TEST_F(MenuOrbitTest, TheCameraFliesToEachViewAndHoldsWhereAViewIsMissing) {
    auto frame = [](Vector3 position, float yaw) {
        engine::Transform* t = engine::GameObject::Create("view")->transform();
        t->SetPositionAndRotation(position, Quaternion::Euler(15, yaw, 0));
        return t;
    };
    engine::Transform* slot1 = frame({-10, 2, 8}, -90);
    engine::Transform* output = frame({-12, 3, 4}, -60);
    engine::Transform* box = frame({10, 3, 8}, 90);
    // The middle slot is left null on purpose, for the hold check at the end.
    camera->SetMachineViews(slot1, nullptr, output);
    camera->SetBoxView(box);
    for (auto [view, target] : {std::pair{AnimalBuyMixStateType::mixMachine1, slot1},
                                std::pair{AnimalBuyMixStateType::mixMachineOutput, output},
                                std::pair{AnimalBuyMixStateType::buyAnimalCutscene, box}}) {
        camera->SetView(view);
        Seconds(3);
        EXPECT_NEAR(Vector3::Distance(camera->transform()->position(), target->position()), 0,
                    1e-2f);
        // Compares by angle because a quaternion and its negative are the same rotation.
        EXPECT_NEAR(Quaternion::Angle(camera->transform()->rotation(), target->rotation()), 0,
                    0.5f);
    }
    camera->SetView(AnimalBuyMixStateType::mixMachine2);  // no frame in this scene
    // No frame has run since SetView, so this is where the box view left the camera.
    const Vector3 held = camera->transform()->position();
    Seconds(1);
    EXPECT_NEAR(Vector3::Distance(camera->transform()->position(), held), 0, 1e-4f);
    camera->ShowGarageView();
    Seconds(4);
    EXPECT_NEAR(DistanceToPivot(), 14, 0.1f);
}

}  // namespace
}  // namespace zarnoth::input_test
