/*
 * Turns a finger's drag into a direction of length at most 1 and moves the knob along. Update
 * takes the first touch that begins inside the stick and remembers its finger id; from then on
 * Follow sets value_ and the knob from that finger alone. When the finger lifts or the component
 * is disabled, Release puts both back to zero.
 */
#include "menu/TouchJoystick.h"

#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace zarnoth {

void TouchJoystick::Awake() {
    // A knob that is already set wins over the path. With neither, the stick still gives its value
    // but moves nothing.
    if (knob || knobPath.empty()) return;
    engine::Transform* t = transform()->Find(knobPath);
    knob = t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!knob)
        engine::Log::Error("TouchJoystick on '" + engine::UiSystem::PathOf(*gameObject()) +
                           "': no knob '" + knobPath + "'");
}

void TouchJoystick::Update() {
    const auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const int touches = engine::Input::touchCount();
    if (held()) {
        // Stays false when the touch has ended and also when the finger is missing from the list,
        // so a lost touch lets go of the stick too.
        bool down = false;
        for (int i = 0; i < touches && !down; ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.fingerId != finger_) continue;
            down = touch.phase != engine::TouchPhase::Ended;
            if (down) Follow(touch.position);
        }
        if (!down) Release();
        return;
    }
    const engine::Rect area = rect->worldRect();
    for (int i = 0; i < touches; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        // Only a touch that begins inside counts; a finger that slides in from elsewhere is not
        // taken.
        if (touch.phase == engine::TouchPhase::Began && area.Contains(touch.position)) {
            finger_ = touch.fingerId;
            Follow(touch.position);
            return;
        }
    }
}

void TouchJoystick::OnDisable() {
    Release();
}

void TouchJoystick::Follow(engine::Vector2 fingerPosition) {
    const auto* rect = GetComponent<engine::RectTransform>();
    const engine::Rect area = rect->worldRect();
    const float radius = area.width / 2;
    if (radius <= 0) return;
    // At a width of 200 the radius is 100: a finger 50 right of the centre gives 0.5, and one 150
    // away gives 1.5, which is cut to 1 with its direction kept.
    engine::Vector2 offset = (fingerPosition - area.center()) / radius;
    if (offset.magnitude() > 1) offset = offset / offset.magnitude();
    value_ = offset;
    // Uses the stick's own size and not the world radius, so the knob reaches the rim even when
    // the two differ in scale.
    if (knob) knob->SetAnchoredPosition(offset * (rect->size().x / 2));
}

void TouchJoystick::Release() {
    finger_ = -1;
    value_ = {};
    if (knob) knob->SetAnchoredPosition({});
}

void TouchJoystick::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "TouchJoystick",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            auto* stick = element.AddComponent<TouchJoystick>();
            for (const auto& [field, value] : args) {
                if (field != "knob")
                    throw std::invalid_argument("TouchJoystick has no field \"" + field + "\"");
                stick->knobPath = value;
            }
        });
}

}  // namespace zarnoth
