#include "input/ControllersManager.h"

#include "input/BackButton.h"

#include <algorithm>
#include <optional>

#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace zarnoth {

namespace {

using engine::Input;
using engine::KeyCode;

constexpr float kFocusCheckPeriod = 0.2f;
constexpr float kOffScreenGrace = 0.7f;

float Clamped(float value) {
    return std::clamp(value, -1.0f, 1.0f);
}

std::optional<engine::Vector2> Joystick() {
    const TouchStick* stick = ControllersManager::touchStick();
    return stick ? stick->StickValue() : std::nullopt;
}

// The control of an element that can be worked: enabled and interactable.
const engine::Selectable* WorkableControl(const engine::GameObject& element) {
    for (const engine::Selectable* s : element.GetComponents<engine::Selectable>())
        if (s->isActiveAndEnabled() && s->IsInteractable()) return s;
    return nullptr;
}

// A click on a control of the UI (the pause button, the phone controls) is the control's.
bool PointerOnUi() {
    // A captured pointer works no control.
    if (Input::cursorLockState() == engine::CursorLockMode::Locked) return false;
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::Vector3 p = Input::mousePosition();
    return events && events->RaycastTopmost({p.x, p.y});
}

// A text field has the keyboard: letters typed into it are no shortcuts.
bool Typing() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->typing();
}

bool KeyDown(KeyCode key) {
    return !Typing() && Input::GetKeyDown(key);
}

// A movement axis of the keys and the stick: still while typing (W-A-S-D are letters).
float Axis(const char* name) {
    return Typing() ? 0.0f : Input::GetAxis(name);
}

}  // namespace

void ControllersManager::SetTouchStick(const TouchStick* stick) {
    SessionPart<TouchStickSlot>().stick = stick;
}

const TouchStick* ControllersManager::touchStick() {
    return SessionPart<TouchStickSlot>().stick;
}

float ControllersManager::GetMouseMoveX() {
    return Clamped(Input::GetAxis("Mouse X"));
}

float ControllersManager::GetMouseMoveY() {
    return Clamped(Input::GetAxis("Mouse Y"));
}

float ControllersManager::GetMouseMoveH() {
    float value = Axis("Horizontal");
    if (auto stick = Joystick()) value += stick->x;
    return Clamped(value);
}

float ControllersManager::GetMouseMove() {
    float value = Axis("Vertical");
    if (auto stick = Joystick()) value += stick->y;
    return Clamped(value);
}

bool ControllersManager::isSkip() {
    return Input::GetMouseButton(0) || (!Typing() && Input::GetKey(KeyCode::Space));
}

bool ControllersManager::IsSubmitPressed() {
    return KeyDown(KeyCode::Return);
}

bool ControllersManager::IsTargetPressed() {
    return Input::GetMouseButtonDown(1) || KeyDown(KeyCode::LeftShift);
}

bool ControllersManager::IsDodgeLeftPressed() {
    return KeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::GamepadLeftShoulder);
}

bool ControllersManager::IsDodgeRightPressed() {
    return KeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::GamepadRightShoulder);
}

bool ControllersManager::IsAttackPressed() {
    return KeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::GamepadX) ||
           (Input::GetMouseButtonDown(0) && !PointerOnUi());
}

bool ControllersManager::IsChangeRolePressed() {
    return KeyDown(KeyCode::Tab) || Input::GetKeyDown(KeyCode::GamepadDpadRight);
}

bool ControllersManager::IsFastForwardPressed() {
    return KeyDown(KeyCode::F) || Input::GetKeyDown(KeyCode::GamepadY);
}

bool ControllersManager::IsNavigable(const engine::GameObject* element) {
    return CanTakeFocus(element) && IsOnScreen(element->GetComponent<engine::RectTransform>());
}

bool ControllersManager::CanTakeFocus(const engine::GameObject* element) {
    if (!element || !element->alive() || !element->activeInHierarchy()) return false;
    const engine::Selectable* control = WorkableControl(*element);
    if (!control || control->isScrollbar()) return false;
    const engine::Canvas* canvas = element->GetComponentInParent<engine::Canvas>();
    return canvas && canvas->enabled();
}

bool ControllersManager::IsOnScreen(const engine::RectTransform* rect) {
    if (!rect) return false;
    const engine::Transform* parent = rect->transform()->parent();
    if (!rect->GetComponent<engine::ScrollRect>() && parent) {
        // A control scrolled out of its list still counts: the list brings it back.
        if (const auto* scroll = parent->gameObject()->GetComponentInParent<engine::ScrollRect>())
            if (const auto* scrollRect = scroll->GetComponent<engine::RectTransform>();
                scrollRect && IsOnScreen(scrollRect))
                return true;
    }
    const engine::Rect r = SetRectHalfOffset(*rect);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    return r.x >= -1 && r.x <= width + 1 && r.y >= -1 && r.y <= height + 1;
}

engine::Rect ControllersManager::SetRectHalfOffset(const engine::RectTransform& rect) {
    const engine::Vector3 scale = rect.transform()->lossyScale();
    const engine::Vector2 size = rect.size();
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    const engine::Vector3 position = rect.transform()->position();
    return {position.x - w / 2, position.y - h / 2, w, h};
}

bool ControllersManager::IsPausePressed() {
    return engine::Input::GetKeyDown(engine::KeyCode::GamepadStart);
}

void ControllersManager::Update() {
    // The back action: Escape or the gamepad's B presses the current back button.
    // Escape in a text field ends the editing only.
    if (!Typing() && engine::Input::GetButtonDown("Cancel")) BackButton::OnBackButtonClick();
    if (engine::Time::unscaledTime() < _delyUpdateTime) return;
    _delyUpdateTime = engine::Time::time() + kFocusCheckPeriod;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    // A control that slid or scrolled off screen keeps the focus for a moment, so a
    // panel passing by does not lose the player's place; one that can no longer be
    // worked at all loses it at once.
    const engine::GameObject* focused = events->currentSelectedGameObject();
    if (!CanTakeFocus(focused)) {
        FocusFirstNavigable(focused);
        return;
    }
    const bool onScreen = IsOnScreen(focused->GetComponent<engine::RectTransform>());
    if (onScreen || (panelMotion_ && panelMotion_->PanelsMoving())) {
        _offScreenSince = -1;
        return;
    }
    const float now = engine::Time::unscaledTime();
    if (_offScreenSince < 0) {
        _offScreenSince = now;
    } else if (now - _offScreenSince > kOffScreenGrace) {
        _offScreenSince = -1;
        FocusFirstNavigable(focused);
    }
}

void ControllersManager::FocusFirstNavigable(const engine::GameObject* current) {
    const std::vector<engine::Selectable*> controls = engine::Selectable::allSelectables();
    for (engine::Selectable* s : controls) {
        engine::GameObject* element = s->gameObject();
        if (element == current || !IsNavigable(element)) continue;
        s->Select();
        return;
    }
}

}  // namespace zarnoth
