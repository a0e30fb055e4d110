/*
 * Registers enabled listeners with the audio system, if there is one, and keeps a master volume in
 * the engine's run state. That volume belongs to the run, not to one listener, and is clamped to
 * 0..1.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// The master volume of a run.
struct ListenerState {
    float volume = 1.0f;
};
ListenerState& S() {
    return Engine::Current().RunState<ListenerState>();
}
}  // namespace

float AudioListener::volume() {
    return S().volume;
}

void AudioListener::SetVolume(float v) {
    S().volume = std::clamp(v, 0.0f, 1.0f);
}

void AudioListener::OnEnable() {
    if (AudioSystem* s = AudioSystem::Find()) s->AddListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = AudioSystem::Find()) s->RemoveListener(this);
}

}  // namespace engine
