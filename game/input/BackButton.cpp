/*
 * Keeps the session's enabled back buttons in order and lets the back action press the newest.
 * Enabling appends and disabling removes, so when the newest goes, the action falls to the one
 * enabled before it.
 */
#include "input/BackButton.h"

#include <algorithm>

#include "core/ContextState.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace zarnoth {

BackButtonStack& BackButton::stack() {
    return SessionPart<BackButtonStack>();
}

BackButton* BackButton::This() {
    // Only empty references at the end are dropped here; those further down wait until they reach
    // the end or OnDisable sweeps the list.
    std::vector<engine::Ref<BackButton>>& enabled = stack().enabled;
    while (!enabled.empty() && !enabled.back()) enabled.pop_back();
    return enabled.empty() ? nullptr : enabled.back().get();
}

void BackButton::OnBackButtonClick() {
    BackButton* current = This();
    if (!current || ContextState::current().isLoading) return;
    if (auto* button = current->GetComponent<engine::Button>()) button->Press();
}

void BackButton::OnEnable() {
    // Removing first keeps one entry per button and moves a button enabled again to the end.
    OnDisable();
    stack().enabled.emplace_back(this);
}

void BackButton::OnDisable() {
    std::vector<engine::Ref<BackButton>>& enabled = stack().enabled;
    enabled.erase(
        std::remove_if(enabled.begin(), enabled.end(),
                       [this](const engine::Ref<BackButton>& b) { return !b || b == this; }),
        enabled.end());
}

void BackButton::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "BackButton", [](engine::GameObject& element, const std::map<std::string, std::string>&) {
            element.AddComponent<BackButton>();
        });
}

}  // namespace zarnoth
