/*
 * Makes a button hide another object, which is either set directly or found by name path when the
 * component wakes. The layout factory stores the path, Awake turns it into `obj` and hooks the
 * button, and a press then deactivates the object.
 */
#include "menu/ButtonClose.h"

#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace zarnoth {

namespace {

engine::GameObject* FindAbove(const engine::GameObject& from, const std::string& path) {
    // The search starts at the parent and climbs, so the match under the nearest ancestor wins. A
    // button directly inside "PausePanel" finds that panel one step later, from the panel's own
    // parent.
    for (const engine::Transform* t = from.transform()->parent(); t; t = t->parent())
        if (engine::Transform* found = t->Find(path)) return found->gameObject();
    return nullptr;
}

}  // namespace

void ButtonClose::Awake() {
    // An `obj` that is already set takes precedence over the path. When the lookup fails, the
    // button is still hooked and its press simply does nothing.
    if (!obj && !objPath.empty()) {
        obj = FindAbove(*gameObject(), objPath);
        if (!obj)
            engine::Log::Error("ButtonClose on '" + engine::UiSystem::PathOf(*gameObject()) +
                               "': no object '" + objPath + "' to hide");
    }
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ButtonClose on '" + engine::UiSystem::PathOf(*gameObject()) +
                           "' has no button");
        return;
    }
    // The listener holds a Ref instead of a bare pointer because the button may still fire after
    // this component is gone.
    button->onClick.AddListener([self = engine::Ref<ButtonClose>(this)] {
        if (self) self->OnClick();
    });
}

void ButtonClose::OnClick() {
    if (obj) obj->SetActive(false);
}

void ButtonClose::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "ButtonClose",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            auto path = args.find("obj");
            if (path == args.end() || path->second.empty())
                throw std::invalid_argument("ButtonClose needs \"obj\", the object to hide");
            // "obj" is known to be present at this point, so a size other than 1 means there are
            // extra arguments.
            if (args.size() != 1) throw std::invalid_argument("ButtonClose takes only \"obj\"");
            // Awake reads objPath, so it has to run after this assignment.
            element.AddComponent<ButtonClose>()->objPath = path->second;
        });
}

}  // namespace zarnoth
