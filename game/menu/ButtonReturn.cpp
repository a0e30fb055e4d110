/*
 * Makes a button load the menu scene. Awake hooks the press to OnClick, and the layout factory
 * attaches the component by its type name.
 */
#include "menu/ButtonReturn.h"

#include <map>
#include <stdexcept>
#include <string>

#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace zarnoth {

void ButtonReturn::Awake() {
    // The button must be on the same object; without one the error names the element's path and
    // nothing is hooked.
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ButtonReturn on '" + engine::UiSystem::PathOf(*gameObject()) +
                           "' has no button");
        return;
    }
    // The Ref is tested at press time, so a listener that outlives the component does nothing.
    button->onClick.AddListener([self = engine::Ref<ButtonReturn>(this)] {
        if (self) self->OnClick();
    });
}

void ButtonReturn::OnClick() {
    ContextServices::Get().LoadLevelAsync("menu");
}

void ButtonReturn::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "ButtonReturn",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            // An argument in the layout is refused with an exception instead of being ignored, so
            // a misspelt or misplaced setting shows up on loading.
            if (!args.empty()) throw std::invalid_argument("ButtonReturn takes no arguments");
            element.AddComponent<ButtonReturn>();
        });
}

}  // namespace zarnoth
