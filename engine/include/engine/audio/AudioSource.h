#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSystem;

// How a 3D source fades with distance beyond its minimum distance.
enum class AudioRolloffMode { Logarithmic, Linear };

// Gain of a 3D source heard from `distance`: 1 up to `minDistance`; then
// minDistance / distance (logarithmic, held from `maxDistance` on) or a straight
// line down to 0 at `maxDistance` (linear).
float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance,
                          float distance);

// Plays clips from its object. A 2D source (spatialBlend 0) is heard the same
// everywhere; a 3D one (spatialBlend 1) is panned from its transform's position
// and fades with distance from the listener; values between mix the two gains.
// Playback runs on real time: a paused game (time scale 0) keeps its music.
class AudioSource : public Behaviour {
  public:
    // Fastest movement (units per second) that shifts the pitch of a moving source.
    static constexpr float kMaxDopplerSpeed = 60.0f;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float v);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float v);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float v);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float v);

    // Plays the clip from its start (a paused clip restarts too).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once alongside whatever the source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // The clip or a one-shot is playing (not paused).
    bool isPlaying() const;
    // Position in the clip, in clip seconds.
    float time() const;
    void SetTime(float seconds);

    // The gain this source's voices get now from its volume and distance to `listener`.
    float GainFrom(Vector3 listener) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CopyAuthored(const Component& source) override;

    // Called by the audio system once a frame after LateUpdate.
    void Sync(AudioSystem& system, Vector3 listener, float deltaTime);
    // The audio system went away; the voices with it.
    void Detach();

    ~AudioSource() override;

  private:
    AudioSystem* System();
    VoiceParams ParamsFrom(Vector3 listener, float deltaTime);
    int MainVoice();
    void ReleaseVoices();

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float dopplerLevel_ = 1;

    AudioSystem* system_ = nullptr;
    int voice_ = 0;
    struct OneShot {
        int voice;
        float volumeScale;
    };
    std::vector<OneShot> oneShots_;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
