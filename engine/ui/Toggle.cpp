/*
 * An on/off control that shows or hides a graphic, and a group in which turning one toggle on
 * turns the others off. Clicks and submits reach Set, which applies the group's rule, updates the
 * graphic, switches the others off and notifies last.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        auto& m = old->members_;
        // Also sweeps out entries whose toggle is gone.
        m.erase(std::remove_if(m.begin(), m.end(),
                               [this](const Ref<Toggle>& t) { return !t || t.get() == this; }),
                m.end());
    }
    group_ = group;
    if (group) {
        group->members_.push_back(this);
        if (isOn_)
            for (Toggle* t : group->toggles())
                if (t != this && t->isOn()) t->SetIsOn(false);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    // A group without switch-off keeps its last toggle on.
    if (!value && g && !g->allowSwitchOff && notify) {
        bool other = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn()) other = true;
        if (!other) return;
    }
    // Must be stored before the others are switched off: each of them looks for another toggle
    // that is on, and would otherwise refuse.
    isOn_ = value;
    UpdateGraphic();
    if (value && g)
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn()) t->Set(false, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button == 0) OnSubmit();
}

void Toggle::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::CopyAuthored(const Component& source) {
    Selectable::CopyAuthored(source);
    isOn_ = static_cast<const Toggle&>(source).isOn_;
    UpdateGraphic();
}

// Builds a new vector, so a listener that changes the membership doesn't disturb a caller's loop.
const std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : members_)
        if (t && t->alive()) out.push_back(t.get());
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Lifted for the loop, since the last toggle would otherwise refuse to go off.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

}  // namespace engine
