#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/StaticState.h"

namespace engine {

// The master volume of this thread's run.
thread_local float AudioListener::volume_ = 1.0f;

namespace {
const bool registered = StaticState::Register("AudioListener", &AudioListener::ResetStatics);
}

float AudioListener::volume() {
    return volume_;
}

void AudioListener::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioListener::ResetStatics() {
    volume_ = 1.0f;
}

void AudioListener::OnEnable() {
    if (AudioSystem* s = AudioSystem::Find()) s->AddListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = AudioSystem::Find()) s->RemoveListener(this);
}

}  // namespace engine
