#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace zarnoth {

// The on-screen movement stick of the phone controls. A finger that lands on it drags
// its knob; the stick reads the knob's offset from the centre, 1 at the rim, and springs
// back to 0 when the finger lifts.
class TouchJoystick : public engine::Behaviour {
  public:
    engine::Ref<engine::RectTransform> knob;
    // How a layout names `knob`: a name path below the stick.
    std::string knobPath;

    // Right and up are positive; the length is at most 1.
    engine::Vector2 value() const { return value_; }
    bool held() const { return finger_ >= 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Lets layouts attach it: {"type": "TouchJoystick", "knob": "knob"}.
    static void RegisterLayoutComponent();

  private:
    void Follow(engine::Vector2 fingerPosition);
    void Release();

    int finger_ = -1;
    engine::Vector2 value_;
};

}  // namespace zarnoth
