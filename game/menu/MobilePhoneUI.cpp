/*
 * Shows a movement stick and two battle buttons while touch is the device in use and passes their
 * input on. Awake finds the parts and makes the object the touch stick of ControllersManager,
 * Start connects the buttons to the battle camera, and Update first refreshes the device choice
 * and then the visibility. The choice belongs to the session and not to the component, so it
 * outlasts a battle.
 */
#include "menu/MobilePhoneUI.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "camera/GameplayCamera.h"
#include "core/SessionPart.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "menu/TouchJoystick.h"

namespace zarnoth {

namespace {

// A missing part is logged and comes back empty; the code that uses the parts tests them, so the
// other controls still work.
template <class T>
engine::Ref<T> Part(engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform()->Find(path);
    T* part = t ? t->gameObject()->GetComponent<T>() : nullptr;
    if (!part)
        engine::Log::Error("MobilePhoneUI on '" + engine::UiSystem::PathOf(root) + "': no '" +
                           path + "'");
    return part;
}

}  // namespace

TouchChoice& MobilePhoneUI::touch() {
    return SessionPart<TouchChoice>();
}

void MobilePhoneUI::FollowInputDevice() {
    using engine::Input;
    // Touch is tested first, so mouse movement reported along with a finger can't hide the
    // controls. With no input at all the choice stays as it was, and lifting the finger doesn't
    // hide them either.
    if (Input::touchCount() > 0) {
        touch().touchInUse = true;
    } else if (Input::anyKeyDown() || Input::mouseDelta().sqrMagnitude() > 0 ||
               Input::mouseScrollDelta().sqrMagnitude() > 0) {
        touch().touchInUse = false;
    }
}

void MobilePhoneUI::Awake() {
    // A part that is already set is kept; the path serves to fill an empty one.
    if (!joystick) joystick = Part<TouchJoystick>(*gameObject(), joystickPath);
    if (!ChangeRoleButton) ChangeRoleButton = Part<engine::Button>(*gameObject(), changeRolePath);
    if (!AttackButton) AttackButton = Part<engine::Button>(*gameObject(), attackPath);
    ControllersManager::SetTouchStick(this);
}

void MobilePhoneUI::OnEnable() {
    ShowControls(touch().touchInUse);
}

void MobilePhoneUI::Start() {
    // The listeners hold a Ref and test it at each press, so a press after this object is gone
    // does nothing.
    const engine::Ref<MobilePhoneUI> self(this);
    if (ChangeRoleButton)
        ChangeRoleButton->onClick.AddListener([self] {
            if (GameplayCamera* camera = self ? self->BattleCamera() : nullptr)
                camera->ChangeRole();
        });
    if (AttackButton)
        AttackButton->onClick.AddListener([self] {
            if (GameplayCamera* camera = self ? self->BattleCamera() : nullptr) camera->Attack();
        });
}

void MobilePhoneUI::Update() {
    FollowInputDevice();
    ShowControls(touch().touchInUse);
}

void MobilePhoneUI::OnDestroy() {
    // Clears the entry if it is still this object's own, so a stick that registered later stays in
    // place.
    if (ControllersManager::touchStick() == this) ControllersManager::SetTouchStick(nullptr);
}

std::optional<engine::Vector2> MobilePhoneUI::StickValue() const {
    // No value means there is no stick to read, which a caller can tell from a shown stick resting
    // at zero.
    if (!joystick || !joystick->isActiveAndEnabled()) return std::nullopt;
    return joystick->value();
}

void MobilePhoneUI::ShowControls(bool show) {
    auto apply = [show](engine::GameObject* part) {
        if (part && part->activeSelf() != show) part->SetActive(show);
    };
    // The parts are switched and not this object, which has to keep updating to show them again.
    if (joystick) apply(joystick->gameObject());
    if (ChangeRoleButton) apply(ChangeRoleButton->gameObject());
    if (AttackButton) apply(AttackButton->gameObject());
}

GameplayCamera* MobilePhoneUI::BattleCamera() {
    GameplayCamera* camera = engine::FindObjectOfType<GameplayCamera>();
    // The flag limits the error to one per object, but the search is repeated at each press, so a
    // camera that appears later is found.
    if (!camera && !cameraMissingReported_) {
        cameraMissingReported_ = true;
        engine::Log::Error("MobilePhoneUI: no battle camera in the scene");
    }
    return camera;
}

void MobilePhoneUI::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "MobilePhoneUI",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            auto* ui = element.AddComponent<MobilePhoneUI>();
            // One table serves both checks: a name that isn't in it is refused, and the loop at
            // the end refuses a field left without a path.
            const std::map<std::string, std::string*> fields = {
                {"joystick", &ui->joystickPath},
                {"ChangeRoleButton", &ui->changeRolePath},
                {"AttackButton", &ui->attackPath}};
            for (const auto& [field, value] : args) {
                auto it = fields.find(field);
                if (it == fields.end())
                    throw std::invalid_argument("MobilePhoneUI has no field \"" + field + "\"");
                *it->second = value;
            }
            for (const auto& [field, target] : fields)
                if (target->empty())
                    throw std::invalid_argument("MobilePhoneUI needs the path of " + field);
        });
}

}  // namespace zarnoth
