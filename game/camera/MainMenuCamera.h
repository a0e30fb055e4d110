#pragma once

#include "army/AnimalBuyMixStateType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "input/Player.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;

// What the menu camera asks of the menu scene: whether the army is being edited, the
// edit-army menu's undeploy window, and the garage's rectangle. The menu scene hands
// it down with MainMenuCamera::SetHost.
struct MenuCameraHost {
    virtual ~MenuCameraHost() = default;
    // The edit-army menu is open (the menu controller's editingArmy / isEditArmyMenu).
    virtual bool IsEditingArmy() const = 0;
    virtual void OpenUndeployWindow(AnimalBody& unit) = 0;
    virtual void CloseUndeployWindow() = 0;
    // `worldPoint` clamped into the garage rectangle.
    virtual engine::Vector3 CaculateDeployedAnimalPos(engine::Vector3 worldPoint) const = 0;
};

// The camera of the menu scene. In the menus it circles the garage slowly; while the
// army is edited the player orbits and zooms it with the right button and the wheel,
// clicks a garage unit to offer its removal, drags units about the garage floor and
// walks them with Q and E. It also flies to the fusion machine's and the new-animal
// box's views.
//
// The orbit rig is a frame `camPos` on an arm whose parent, the pivot, turns about the
// garage: its yaw is the heading, its roll the elevation, and the arm's length follows
// the zoom. The camera itself is not part of the rig; it eases towards the frame of the
// current view every frame.
class MainMenuCamera : public Player {
  public:
    // --- authored ---
    float speedKey = 50;
    float speedMouse = 50;

    // --- run-time state ---
    // Orbit heading and elevation (degrees) and arm length factor.
    float camAngleY = 0;
    float camAngleZ = 0;
    float zoom = 1;
    float targetFieldOfView = 55;
    AnimalBuyMixStateType currentView = AnimalBuyMixStateType::garage;
    // Game time of the last left-button press.
    float time = 0;
    // The dragged unit's position less the grab point on the floor.
    engine::Vector3 grabOffset;
    // Position in the deployed animals of the unit walked to with Q and E.
    int selectedIndex = 0;

    // --- wiring by the menu scene ---
    // The menu's answers; without one the garage cannot be edited (an error is logged).
    void SetHost(MenuCameraHost* host) { host_ = host; }
    MenuCameraHost* host() const { return host_; }
    // The rig's camera frame; its parent is the pivot. The orbit starts from the pivot's
    // heading and elevation.
    void SetCamPos(engine::Transform* frame);
    engine::Transform* camPos() const { return camPos_.get(); }
    // The fusion machine's views of its first and second slot and of its output.
    void SetMachineViews(engine::Transform* camPos1, engine::Transform* camPos2,
                         engine::Transform* camPosFinal);
    // The new-animal box's view.
    void SetBoxView(engine::Transform* cameraPos);

    // --- views ---
    // True when the view is the machine's output.
    bool SetView(AnimalBuyMixStateType view);
    // Machine views in turn: slot 1, slot 2, output, slot 1 ...
    bool NextMachineView();
    bool PreviousMachineView();
    bool ShowBuyCutsceneView();
    bool ShowGarageView();
    AnimalBuyMixStateType GetView() const { return currentView; }
    // Less than 0.2 s since the last left-button press.
    bool IsQuickClick() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void CopyAuthored(const engine::Component& source) override;

  protected:
    // The garage's unit label goes behind the menus: hidden where a panel or a control of
    // the UI covers it.
    bool LabelHidden(engine::Vector2 screenPoint) const override;

  private:
    void PointerAndKeys(float now);
    void WalkDeployedUnits(bool forward);
    void DragSelected(bool grabFrame);
    void Orbit(float dt);
    // The pose of the current view's frame; false when the view has no frame.
    bool TargetPose(engine::Vector3& position, engine::Quaternion& rotation) const;
    // The host, or null with the missing wire logged once.
    MenuCameraHost* RequireHost();

    MenuCameraHost* host_ = nullptr;
    bool reportedNoHost_ = false;
    engine::Ref<engine::Transform> camPos_;
    engine::Ref<engine::Transform> camPos1_, camPos2_, camPosFinal_;
    engine::Ref<engine::Transform> cameraPos_;
};

// Builds the menu camera on its orbit rig about `garage`: the pivot "CameraPivot" above
// the garage's centre, the arm's frame "camPos" under it, and the "Main Camera" object
// (tagged MainCamera) with a lens and the menu camera, already at the rig's pose.
// Creating it resets the scene's unit lists, so build it before the garage places units.
MainMenuCamera* CreateMainMenuCamera(engine::Transform* garage);

}  // namespace zarnoth
