#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera: 3D sources are heard from
// its transform. The first enabled listener counts.
class AudioListener : public Behaviour {
  public:
    // Master volume of every sound, 0..1 (1 at start); each run has its own.
    static float volume();
    static void SetVolume(float v);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
