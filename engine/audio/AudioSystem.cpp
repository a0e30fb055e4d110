/*
 * Joins the registered sources and listeners to one audio backend, which does the playing. At the
 * start of a frame the backend's clock moves on; at render the listener's pose goes to the backend
 * first, then the sources bring their voices up to date through Sync. Install picks the backend
 * and hands the finished system to the engine.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

// The body runs before the members are destroyed, so backend_ still exists while the sources
// detach.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->Detach();
}

AudioSystem* AudioSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

// The earliest registered listener wins; when it is removed, the next in order takes over.
AudioListener* AudioSystem::listener() const {
    return listeners_.empty() ? nullptr : listeners_.front();
}

Vector3 AudioSystem::listenerPosition() const {
    const AudioListener* l = listener();
    return l ? l->gameObject()->transform()->position() : Vector3{};
}

void AudioSystem::AddSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

void AudioSystem::OnFrameBegin() {
    backend_->Advance(engine_.time().unscaledDeltaTime);
}

void AudioSystem::OnRender() {
    const float dt = engine_.time().unscaledDeltaTime;
    ListenerParams lp;
    lp.gain = AudioListener::volume();
    if (const AudioListener* l = listener()) {
        const Transform* t = l->gameObject()->transform();
        lp.position = t->position();
        lp.forward = t->forward();
        lp.up = t->up();
        // Needs an earlier position and some elapsed time to divide by. Moving 0.5 units in 0.02 s
        // gives 25 units per second, capped at kMaxDopplerSpeed so a teleport does not count as a
        // huge speed.
        if (hasListenerPosition_ && dt > 0)
            lp.velocity = Vector3::ClampMagnitude((lp.position - lastListenerPosition_) / dt,
                                                  AudioSource::kMaxDopplerSpeed);
        lastListenerPosition_ = lp.position;
        hasListenerPosition_ = true;
    } else {
        // Forgets the old position, so a listener that appears later does not get a velocity from
        // a stale one.
        hasListenerPosition_ = false;
    }
    backend_->SetListener(lp);
    // Walks a copy, since a change to sources_ during Sync would invalidate the iteration.
    const std::vector<AudioSource*> sources = sources_;
    for (AudioSource* s : sources) s->Sync(*this, lp.position, dt);
}

namespace audio {

AudioSystem* Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    auto system = std::make_unique<AudioSystem>(engine, std::move(backend));
    return engine.AddSystemAs(std::move(system));
}

AudioSystem* Install(Engine& engine, bool headless) {
    if (headless) return Install(engine, CreateNullAudioBackend());
    std::string why;
    auto backend = CreateOpenALAudioBackend(&why);
    // Without a device the caller still gets a full system whose voices keep time in silence.
    if (!backend) {
        Log::Warning("Sound is off: no sound device (" + why + ")");
        backend = CreateNullAudioBackend();
    }
    return Install(engine, std::move(backend));
}

}  // namespace audio
}  // namespace engine
