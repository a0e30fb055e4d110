/*
 * Decides which on-screen button answers the back key. Enabled components form a stack in
 * `enabled_`, and the one enabled last is pressed, so closing a panel gives the key back to the
 * one below it.
 */
#include "menu/BackButton.h"

#include <algorithm>

#include "core/CTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace zarnoth {

std::vector<engine::Ref<BackButton>> BackButton::enabled_;

namespace {
// Registered during static initialisation. `enabled_` is defined above it in the same file and is
// therefore constructed first.
const bool registered = engine::StaticState::Register("BackButton", &BackButton::ResetStatics);
}

void BackButton::ResetStatics() {
    enabled_.clear();
}

BackButton* BackButton::This() {
    while (!enabled_.empty() && !enabled_.back()) enabled_.pop_back();
    return enabled_.empty() ? nullptr : enabled_.back().get();
}

void BackButton::OnBackButtonClick() {
    BackButton* current = This();
    // Back does nothing while a scene is loading.
    if (!current || CTools::state().isLoading) return;
    if (auto* button = current->GetComponent<engine::Button>()) button->Press();
}

void BackButton::OnEnable() {
    // Leaving the list first avoids a double entry and moves a re-enabled button to the top.
    OnDisable();
    enabled_.emplace_back(this);
}

void BackButton::OnDisable() {
    enabled_.erase(
        std::remove_if(enabled_.begin(), enabled_.end(),
                       [this](const engine::Ref<BackButton>& b) { return !b || b == this; }),
        enabled_.end());
}

void BackButton::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "BackButton", [](engine::GameObject& element, const std::map<std::string, std::string>&) {
            element.AddComponent<BackButton>();
        });
}

}  // namespace zarnoth
