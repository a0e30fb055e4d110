#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

// Sits beside a button; a press hides `obj` (a panel's close button).
class ButtonClose : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> obj;
    // How a layout names `obj`: a name path, looked up from the button's parent upwards,
    // so a button can name the panel it sits in or a sibling of it.
    std::string objPath;

    void Awake() override;
    void OnClick();

    // Lets layouts attach it: {"type": "ButtonClose", "obj": "PausePanel"}.
    static void RegisterLayoutComponent();
};

}  // namespace zarnoth
