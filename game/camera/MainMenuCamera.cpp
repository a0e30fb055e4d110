/*
 * Each unpaused frame this code reads the pointer and the walk keys, moves the orbit rig while the
 * garage view is current, and eases the camera towards the frame of the current view. Heading,
 * elevation and zoom are goals: the pivot and arm ease towards them, and the camera eases towards
 * the arm's end, so garage motion is smoothed twice. Clicks, drags and key walks share one
 * selected unit and the time of the last press. The rig must have its pivot before SetCamPos reads
 * the starting angles, and picking or dragging units needs a host from SetHost.
 */
#include "camera/MainMenuCamera.h"

#include <algorithm>
#include <vector>

#include "battle/AnimalBody.h"
#include "battle/BattleRun.h"
#include "core/ContextState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "input/ControllersManager.h"
#include "modes/MapScenes.h"
#include "render/QualityManager.h"

namespace zarnoth {

namespace {

using engine::Input;
using engine::Quaternion;
using engine::Vector3;

// A release sooner than this after the press is a click; a later one ends a drag.
constexpr float kQuickClickSeconds = 0.2f;
constexpr float kDragRayLength = 1000;
constexpr float kMinElevation = -5, kMaxElevation = 50;
constexpr float kMinZoom = 0, kMaxZoom = 2;
constexpr float kMinFieldOfView = 20, kMaxFieldOfView = 75;
// Outside the army editor the view turns this many degrees a second and settles here.
constexpr float kIdleTurnSpeed = 5;
constexpr float kIdleElevation = 10;
constexpr float kIdleZoom = 1;

// The rig CreateMainMenuCamera builds: the pivot above the garage's centre, starting on
// the garage's front side, and an arm of 14 units at zoom 1. From there the camera sees
// the whole garage floor but a strip along its near edge.
constexpr float kPivotHeight = 5;
constexpr float kStartHeading = 90;
// The same formula as the arm length in Orbit, so at the idle zoom the arm starts at rest instead
// of sliding to a new length.
constexpr float kArmLength = 4 + kIdleZoom * 10;

// The arm frame's pitch at an elevation: it looks down a little more than the arm rises.
float ArmPitch(float elevation) {
    // The pitch grows more slowly than the elevation: 10 degrees gives 10 / 1.3 + 8, about 15.7,
    // and -5 gives about 4.2.
    return elevation / 1.3f - 17 + 25;
}

}  // namespace

// --- set-up --------------------------------------------------------------------------

void MainMenuCamera::Awake() {
    Player::Awake();
    // The menu starts unpaused with empty unit lists.
    QualityManager::SetsavedGraphicSetting();
}

// The menus need a free, visible pointer, while the battle camera can hide and hold it.
void MainMenuCamera::Start() {
    Input::SetCursorVisible(true);
    Input::SetCursorLockState(engine::CursorLockMode::None);
}

void MainMenuCamera::CopyAuthored(const engine::Component& source) {
    Player::CopyAuthored(source);
    // The cast is unchecked, so the source must be a MainMenuCamera. Only the two authored speeds
    // are copied here; the view, the rig and the host stay as they are.
    const auto& from = static_cast<const MainMenuCamera&>(source);
    speedKey = from.speedKey;
    speedMouse = from.speedMouse;
}

// Null detaches the rig: the garage view then has no pose and the camera stays where it is.
void MainMenuCamera::SetCamPos(engine::Transform* frame) {
    camPos_ = frame;
    if (!frame) return;
    const engine::Transform* pivot = frame->parent();
    if (!pivot) {
        engine::Log::Error("MainMenuCamera: the orbit frame \"" + frame->gameObject()->name() +
                           "\" has no pivot above it; the garage view stays still");
        return;
    }
    // World angles, because Orbit sets the pivot's world rotation. Starting from them lets the
    // orbit carry on from the pivot's present pose without a swing.
    const Vector3 angles = pivot->eulerAngles();
    camAngleZ = angles.z;
    camAngleY = angles.y;
}

void MainMenuCamera::SetMachineViews(engine::Transform* camPos1, engine::Transform* camPos2,
                                     engine::Transform* camPosFinal) {
    camPos1_ = camPos1;
    camPos2_ = camPos2;
    camPosFinal_ = camPosFinal;
}

void MainMenuCamera::SetBoxView(engine::Transform* cameraPos) {
    cameraPos_ = cameraPos;
}

// Orbit calls this every frame in the garage view, so the flag keeps a missing host from filling
// the log. Callers must still handle null.
MenuCameraHost* MainMenuCamera::RequireHost() {
    if (!host_ && !reportedNoHost_) {
        reportedNoHost_ = true;
        engine::Log::Error(
            "MainMenuCamera: the menu scene gave the camera no host (SetHost); garage units "
            "cannot be picked for removal or dragged, and the view only circles");
    }
    return host_;
}

// --- views ---------------------------------------------------------------------------

bool MainMenuCamera::SetView(AnimalBuyMixStateType view) {
    currentView = view;
    return currentView == AnimalBuyMixStateType::mixMachineOutput;
}

// Relies on the enum values 1, 2 and 3 being the machine views in order. From 3, or from a value
// above it, the next view is 1.
bool MainMenuCamera::NextMachineView() {
    const int view = static_cast<int>(currentView);
    return SetView(static_cast<AnimalBuyMixStateType>(view < 3 ? view + 1 : 1));
}

// Steps 3, 2, 1 and back to 3; a value below 1 also leads to 3.
bool MainMenuCamera::PreviousMachineView() {
    const int view = static_cast<int>(currentView);
    return SetView(static_cast<AnimalBuyMixStateType>(view < 2 ? 3 : view - 1));
}

bool MainMenuCamera::ShowBuyCutsceneView() {
    currentView = AnimalBuyMixStateType::buyAnimalCutscene;
    return true;
}

bool MainMenuCamera::ShowGarageView() {
    currentView = AnimalBuyMixStateType::garage;
    return true;
}

bool MainMenuCamera::IsQuickClick() const {
    return engine::Time::time() - time < kQuickClickSeconds;
}

// On false the output arguments are left untouched, and Update then skips the move.
bool MainMenuCamera::TargetPose(Vector3& position, Quaternion& rotation) const {
    const engine::Transform* frame = nullptr;
    switch (currentView) {
        case AnimalBuyMixStateType::garage:
            frame = camPos_.get();
            break;
        case AnimalBuyMixStateType::mixMachine1:
            frame = camPos1_.get();
            break;
        case AnimalBuyMixStateType::mixMachine2:
            frame = camPos2_.get();
            break;
        case AnimalBuyMixStateType::mixMachineOutput:
            frame = camPosFinal_.get();
            break;
        case AnimalBuyMixStateType::buyAnimalCutscene:
            frame = cameraPos_.get();
            break;
        // A value without a case of its own still yields a pose, the unrotated world origin, so
        // the camera eases there.
        default:
            position = Vector3::zero();
            rotation = Quaternion::identity();
            return true;
    }
    if (!frame) return false;
    position = frame->position();
    rotation = frame->rotation();
    return true;
}

// --- the frame -----------------------------------------------------------------------

void MainMenuCamera::Update() {
    Player::Update();
    if (ContextState::current().isPaused) return;
    const float dt = engine::Time::deltaTime();
    // Loading blocks only the input; the orbit and the easing below go on.
    if (!ContextState::isloading()) PointerAndKeys(engine::Time::time());

    // Runs before TargetPose so that the camera chases the rig's pose of this frame, not of the
    // last one.
    if (currentView == AnimalBuyMixStateType::garage) Orbit(dt);
    Vector3 position;
    Quaternion rotation;
    if (TargetPose(position, rotation)) {
        engine::Transform* t = transform();
        // At 60 frames a second dt * 10 is about 0.17, so each frame covers a sixth of the
        // remaining way.
        t->SetPosition(Vector3::Lerp(t->position(), position, dt * 10));
        t->SetRotation(Quaternion::Lerp(t->rotation(), rotation, dt * 10));
    }

    // Over the side panels the lens keeps its angle.
    const float pointerX = Input::mousePosition().x;
    // On a screen 1000 pixels wide the lens angle changes only while the pointer is between 200
    // and 800.
    const float width = static_cast<float>(engine::Screen::width());
    if (engine::Camera* lens = ContextState::mainCamera();
        lens && pointerX > width * 0.2f && pointerX < width * 0.8f)
        lens->fieldOfView = engine::Mathf::Lerp(lens->fieldOfView, targetFieldOfView, dt * 5);
}

// With no event system nothing can cover the label, so it stays visible.
bool MainMenuCamera::LabelHidden(engine::Vector2 screenPoint) const {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->RaycastTopmost(screenPoint);
}

void MainMenuCamera::PointerAndKeys(float now) {
    const bool grabFrame = Input::GetMouseButtonDown(0);
    if (grabFrame) {
        time = now;
        // A press with no unit under the pointer passes null and so drops the previous selection.
        UpdateSelectedAnimalBody(currentPlayerAnimalBody.get());
    }
    if (Input::GetMouseButtonUp(0)) {
        MenuCameraHost* host = RequireHost();
        AnimalBody* underPointer = currentPlayerAnimalBody.get();
        // Pressed at 10.00 and released at 10.15, a unit gets the undeploy window and stays
        // selected. Released at 10.30, or without a unit, a host or the edit menu, the selection
        // is cleared instead.
        if (now - time < kQuickClickSeconds && host && host->IsEditingArmy() && underPointer) {
            host->OpenUndeployWindow(*underPointer);
        } else {
            UpdateSelectedAnimalBody(nullptr);
            if (host) host->CloseUndeployWindow();
        }
    }
    const bool forward = ControllersManager::IsDodgeLeftPressed();
    // When both keys are pressed in one frame, forward wins.
    if (forward || ControllersManager::IsDodgeRightPressed()) WalkDeployedUnits(forward);
    if (Input::GetMouseButton(0) && _animalSelected) DragSelected(grabFrame);
}

void MainMenuCamera::WalkDeployedUnits(bool forward) {
    const std::vector<DeployedAnimalInfo>& units = BattleRun::current().deployedAnimals;
    const int count = static_cast<int>(units.size());
    // With nothing selected either key starts at the first unit. Otherwise the index wraps: of
    // three units, forward from 2 gives 0 and back from 0 gives 2.
    if (!_animalSelected)
        selectedIndex = 0;
    else if (forward)
        selectedIndex = selectedIndex + 1 >= count ? 0 : selectedIndex + 1;
    else
        // The list may have shrunk since the last step: past its end counts as wrapping.
        selectedIndex =
            selectedIndex - 1 < 0 || selectedIndex - 1 >= count ? count - 1 : selectedIndex - 1;
    // Must come before the lookup: stepping back through an empty list leaves the index at -1,
    // which the next step brings back into range.
    if (count == 0) return;
    AnimalBody* unit = units[static_cast<std::size_t>(selectedIndex)]._deployedAnimal.get();
    UpdateSelectedAnimalBody(unit);
    if (MenuCameraHost* host = RequireHost(); host && unit) host->OpenUndeployWindow(*unit);
}

void MainMenuCamera::DragSelected(bool grabFrame) {
    engine::Camera* lens = ContextState::mainCamera();
    if (!lens) return;
    // Only the garage floor: the units and the walls never stop the ray.
    const engine::Ray ray = lens->ScreenPointToRay(Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kDragRayLength,
                                  engine::LayerMask::Bit(AirportLayer())))
        return;
    engine::Transform* unit = _animalSelected->transform();
    // The press frame only records where the unit was gripped, so it does not jump to the pointer.
    // With the unit at x 4 and the floor hit at x 5 the offset is 1; a later hit at x 8 asks for x
    // 7, which the host then keeps inside the garage.
    if (grabFrame) {
        grabOffset = hit.point - unit->position();
        return;
    }
    if (MenuCameraHost* host = RequireHost())
        unit->SetPosition(host->CaculateDeployedAnimalPos(hit.point - grabOffset));
}

void MainMenuCamera::Orbit(float dt) {
    engine::Transform* t = transform();
    // The climb moves the camera itself, not the rig, so the easing in Update pulls it back once
    // the key is released.
    const Vector3 climb = t->up() * (dt * speedKey / 5);
    if (ControllersManager::isSkip()) t->SetPosition(t->position() + climb);
    if (Input::GetKey(engine::KeyCode::LeftShift)) t->SetPosition(t->position() - climb);

    MenuCameraHost* host = RequireHost();
    if (host && host->IsEditingArmy()) {
        const engine::Camera* lens = ContextState::mainCamera();
        // A narrower lens slows the orbit to match the magnified picture: at 25 degrees the view
        // turns half as fast as at 50.
        const float fieldOfView = lens ? lens->fieldOfView : targetFieldOfView;
        if (Input::GetMouseButton(1)) {
            camAngleY += dt * ControllersManager::GetMouseMoveX() * speedMouse * (fieldOfView / 50);
            camAngleZ +=
                dt * ControllersManager::GetMouseMoveY() * speedMouse * (fieldOfView / -50);
        }
        // A wheel reading of 0.1 takes 0.5 off the zoom, which shortens the arm by 5 units.
        zoom += Input::GetAxis("Mouse ScrollWheel") * -5;
    } else {
        // A full circle takes 72 seconds. Elevation and zoom drift back from wherever editing left
        // them.
        camAngleY -= kIdleTurnSpeed * dt;
        camAngleZ = engine::Mathf::Lerp(camAngleZ, kIdleElevation, dt * 0.6f);
        zoom = engine::Mathf::Lerp(zoom, kIdleZoom, dt * 0.2f);
    }
    // Clamped after both branches and before the rig uses them, so input cannot push the arm's
    // goals out of range.
    camAngleZ = std::clamp(camAngleZ, kMinElevation, kMaxElevation);
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    targetFieldOfView = std::clamp(targetFieldOfView, kMinFieldOfView, kMaxFieldOfView);

    engine::Transform* frame = camPos_.get();
    engine::Transform* pivot = frame ? frame->parent() : nullptr;
    if (!pivot) return;
    const float step = dt * 15;
    // The arm lies along the pivot's x axis, so the roll about z is what raises its end.
    pivot->SetRotation(
        Quaternion::Lerp(pivot->rotation(), Quaternion::Euler(0, camAngleY, camAngleZ), step));
    const Vector3 local = frame->localPosition();
    // Zoom 0 to 2 gives an arm of 4 to 24 units; only x changes.
    frame->SetLocalPosition(Vector3::Lerp(local, {4 + zoom * 10, local.y, local.z}, step));
    // The yaw is read back and kept, since it is what turns the frame to look along the arm at the
    // pivot.
    const float yaw = frame->localEulerAngles().y;
    frame->SetLocalRotation(Quaternion::Lerp(frame->localRotation(),
                                             Quaternion::Euler(ArmPitch(camAngleZ), yaw, 0), step));
}

// --- the rig -------------------------------------------------------------------------

MainMenuCamera* CreateMainMenuCamera(engine::Transform* garage) {
    engine::GameObject* pivot = engine::GameObject::Create("CameraPivot", garage);
    pivot->transform()->SetLocalPosition({0, kPivotHeight, 0});
    pivot->transform()->SetLocalRotation(Quaternion::Euler(0, kStartHeading, kIdleElevation));
    // The arm runs along the pivot's x axis; the frame at its end looks back along it.
    engine::GameObject* frame = engine::GameObject::Create("camPos", pivot->transform());
    frame->transform()->SetLocalPosition({kArmLength, 0, 0});
    frame->transform()->SetLocalRotation(Quaternion::Euler(ArmPitch(kIdleElevation), -90, 0));

    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // Starting at the frame's pose spares the first frames a flight in from the origin.
    go->transform()->SetPositionAndRotation(frame->transform()->position(),
                                            frame->transform()->rotation());
    // Equal to the default targetFieldOfView, so the lens does not drift at the start.
    go->AddComponent<engine::Camera>()->fieldOfView = 55;
    go->AddComponent<engine::PostProcessLayer>();
    auto* camera = go->AddComponent<MainMenuCamera>();
    // Comes after the pivot is parented and turned, because SetCamPos reads its angles. The host,
    // the machine views and the box view are left for the caller to set.
    camera->SetCamPos(frame->transform());
    return camera;
}

}  // namespace zarnoth
