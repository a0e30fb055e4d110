#pragma once

#include "engine/core/Component.h"

namespace zarnoth {

// Sits beside a button; a press goes back to the menu scene.
class ButtonReturn : public engine::Behaviour {
  public:
    void Awake() override;
    // Saves the settings and loads the menu scene.
    void OnClick();

    // Lets layouts attach it: {"type": "ButtonReturn"}.
    static void RegisterLayoutComponent();
};

}  // namespace zarnoth
