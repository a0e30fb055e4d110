#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GUI.h"

namespace zarnoth {

// Where another player's camera is during a match, with that player's name over it.
// It waits out of sight until the first pose arrives, then glides after the poses it
// is sent.
class OtherPlayerCamera : public engine::Behaviour {
  public:
    engine::Vector3 targetPosition;
    engine::Quaternion targetRotation;
    std::string nick;
    // Set by the first pose update.
    bool hasPose = false;

    // The other camera's latest pose and its player's name. The first one is taken at once.
    void UpdatePose(engine::Vector3 position, engine::Quaternion rotation, std::string name);

    void Awake() override;
    void FixedUpdate() override;
    void OnGUI() override;

  private:
    engine::GUIStyle nameStyle_;
};

}  // namespace zarnoth
