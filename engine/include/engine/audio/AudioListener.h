#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera: 3D sources are heard from
// its transform. The first enabled listener counts.
class AudioListener : public Behaviour {
  public:
    // Master volume of every sound, 0..1 (1 at start); each thread's run has its own.
    static float volume();
    static void SetVolume(float v);
    static void ResetStatics();

    void OnEnable() override;
    void OnDisable() override;

  private:
    static thread_local float volume_;
};

}  // namespace engine
