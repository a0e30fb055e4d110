#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarnoth {

struct BackButtonStack;

// Marks a button as the one the back action (Escape, the gamepad's B) presses. The
// most recently enabled back button that is still enabled owns it.
class BackButton : public engine::Behaviour {
  public:
    // The current back button, or null.
    static BackButton* This();
    // Presses the current back button's button, unless a scene is loading.
    static void OnBackButtonClick();

    void OnEnable() override;
    void OnDisable() override;

    // Lets layouts attach it: {"type": "BackButton"}.
    static void RegisterLayoutComponent();

  private:
    // The back buttons of the session the running engine belongs to.
    static BackButtonStack& stack();
};

// The enabled back buttons, the most recently enabled last. One per game session.
struct BackButtonStack {
    std::vector<engine::Ref<BackButton>> enabled;
};

}  // namespace zarnoth
