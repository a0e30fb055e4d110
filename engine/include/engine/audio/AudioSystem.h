#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class AudioListener;

// Drives the sources once a frame: the backend's clock at the frame's start,
// then after LateUpdate (transforms final) the listener and every source's gain,
// pitch and position.
class AudioSystem : public EngineSystem {
  public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The running engine's audio system, or null when audio is not installed.
    static AudioSystem* Find();

    AudioBackend& backend() { return *backend_; }
    // The listener heard from: the first enabled one, or null.
    AudioListener* listener() const;
    // Where the listener stands (the origin without one).
    Vector3 listenerPosition() const;

    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    void OnFrameBegin() override;
    void OnRender() override;

  private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    Vector3 lastListenerPosition_;
    bool hasListenerPosition_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

namespace audio {
// Adds the audio system to `engine`: the null backend when headless or when no
// sound device opens (logged once), OpenAL otherwise.
AudioSystem* Install(Engine& engine, bool headless);
// Adds the audio system with a given backend (tests, loopback).
AudioSystem* Install(Engine& engine, std::unique_ptr<AudioBackend> backend);
}  // namespace audio

}  // namespace engine
