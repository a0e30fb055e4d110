/*
 * Plays a clip on one reusable main voice, and overlapping one-shots on voices of their own,
 * through the audio system's backend. System looks the audio system up on demand and registers the
 * source with it; Sync then pushes gain, pitch, position and velocity to the voices and frees
 * finished one-shots. The source owns its voices, and ReleaseVoices gives them back before it goes
 * away.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Linear falls to 0 at maxDistance: with a range of 1 to 11, distance 6 gives 1 - 5/10 = 0.5.
// Otherwise gain is minDistance / distance, so 2 over 8 gives 0.25, and it stops falling at
// maxDistance instead of reaching silence.
float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance,
                          float distance) {
    minDistance = std::max(minDistance, 1e-4f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance <= minDistance) return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        if (maxDistance <= minDistance) return 0.0f;
        return std::clamp(1.0f - (distance - minDistance) / (maxDistance - minDistance), 0.0f,
                          1.0f);
    }
    return minDistance / std::min(distance, maxDistance);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float p) {
    pitch_ = std::clamp(p, -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float v) {
    spatialBlend_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float v) {
    minDistance_ = std::max(v, 0.0f);
}
void AudioSource::SetMaxDistance(float v) {
    maxDistance_ = std::max(v, 0.0f);
}
void AudioSource::SetDopplerLevel(float v) {
    dopplerLevel_ = std::clamp(v, 0.0f, 5.0f);
}

// The result is cached once found. Until then each call looks again, but the warning is logged
// once per source.
AudioSystem* AudioSource::System() {
    if (system_) return system_;
    system_ = AudioSystem::Find();
    if (system_) {
        system_->AddSource(this);
    } else if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Warning("Audio: no audio system installed; the source on '" + name() +
                     "' stays silent");
    }
    return system_;
}

int AudioSource::MainVoice() {
    // A nonzero voice_ implies that system_ is set, since the two are cleared together; callers
    // may use system_ once this returns nonzero.
    if (!voice_ && System()) voice_ = system_->backend().CreateVoice();
    return voice_;
}

float AudioSource::GainFrom(Vector3 listener) const {
    if (spatialBlend_ <= 0) return volume_;
    const float d = Vector3::Distance(gameObject_->transform()->position(), listener);
    const float att = DistanceAttenuation(rolloffMode_, minDistance_, maxDistance_, d);
    // Blends flat and distance gain: volume 0.8, blend 0.5 and attenuation 0.25 give 0.8 * (0.5 +
    // 0.125) = 0.5.
    return volume_ * ((1.0f - spatialBlend_) + spatialBlend_ * att);
}

// Updates lastPosition_ as a side effect, so velocity is measured from the previous call. The
// first call after hasLastPosition_ is cleared, or one with deltaTime 0, measures no velocity.
VoiceParams AudioSource::ParamsFrom(Vector3 listener, float deltaTime) {
    const Vector3 position = gameObject_->transform()->position();
    Vector3 velocity;
    // A teleport is not a flight: capping the speed keeps Doppler from howling.
    if (hasLastPosition_ && deltaTime > 0)
        velocity =
            Vector3::ClampMagnitude((position - lastPosition_) / deltaTime, kMaxDopplerSpeed);
    lastPosition_ = position;
    hasLastPosition_ = true;
    VoiceParams p;
    p.gain = GainFrom(listener);
    p.pitch = pitch_;
    p.loop = loop_;
    p.spatial = spatialBlend_ >= 0.5f;
    p.position = position;
    p.velocity = velocity * dopplerLevel_;
    return p;
}

void AudioSource::Sync(AudioSystem& system, Vector3 listener, float deltaTime) {
    AudioBackend& b = system.backend();
    if (oneShots_.empty() && (!voice_ || b.state(voice_) == VoiceState::Stopped)) {
        // Silent: nothing to place; Play places it afresh.
        hasLastPosition_ = false;
        return;
    }
    VoiceParams p = ParamsFrom(listener, deltaTime);
    if (voice_) b.SetParams(voice_, p);
    p.loop = false;
    // Saved because p.gain is overwritten for each shot, and the scales must not multiply up.
    const float gain = p.gain;
    for (const OneShot& shot : oneShots_) {
        p.gain = gain * shot.volumeScale;
        b.SetParams(shot.voice, p);
    }
    // Finished one-shots give their voices back.
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        if (b.state(shot.voice) != VoiceState::Stopped) return false;
        b.DestroyVoice(shot.voice);
        return true;
    });
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a disabled audio source on '" + name() + "'");
        return;
    }
    const int voice = MainVoice();
    if (!voice) return;
    // Clearing the flag drops motion from before playback. The parameters go in before Start, so
    // the sound begins with the right gain and position.
    hasLastPosition_ = false;
    system_->backend().SetParams(voice, ParamsFrom(system_->listenerPosition(), 0));
    system_->backend().Start(voice, clip_, 0);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a disabled audio source on '" + name() + "'");
        return;
    }
    if (!System()) return;
    AudioBackend& b = system_->backend();
    // Each shot gets a new voice, so it can overlap the clip and other shots without cutting them
    // off.
    const OneShot shot{b.CreateVoice(), std::max(0.0f, volumeScale)};
    VoiceParams p = ParamsFrom(system_->listenerPosition(), 0);
    p.loop = false;
    p.gain *= shot.volumeScale;
    b.SetParams(shot.voice, p);
    b.Start(shot.voice, clip, 0);
    oneShots_.push_back(shot);
}

// The main voice is kept for the next Play, while one-shot voices are destroyed since nothing
// would restart them.
void AudioSource::Stop() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    if (voice_) b.Stop(voice_);
    for (const OneShot& shot : oneShots_) b.DestroyVoice(shot.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!system_) return;
    if (voice_) system_->backend().SetPaused(voice_, true);
    for (const OneShot& shot : oneShots_) system_->backend().SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    if (!system_) return;
    if (voice_) system_->backend().SetPaused(voice_, false);
    for (const OneShot& shot : oneShots_) system_->backend().SetPaused(shot.voice, false);
}

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    const AudioBackend& b = system_->backend();
    if (voice_ && b.state(voice_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& shot) {
        return b.state(shot.voice) == VoiceState::Playing;
    });
}

float AudioSource::time() const {
    return system_ && voice_ ? system_->backend().time(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (system_ && voice_) system_->backend().SetTime(voice_, std::max(0.0f, seconds));
}

void AudioSource::Awake() {
    System();
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

// The null check makes a second call a no-op, as when OnDestroy is followed by the destructor. The
// backend calls must come before system_ is cleared.
void AudioSource::ReleaseVoices() {
    if (!system_) return;
    Stop();
    if (voice_) system_->backend().DestroyVoice(voice_);
    voice_ = 0;
    system_->RemoveSource(this);
    system_ = nullptr;
}

// Drops the voice handles without calling the backend, unlike ReleaseVoices. A later System call
// may attach the source again.
void AudioSource::Detach() {
    system_ = nullptr;
    voice_ = 0;
    oneShots_.clear();
}

// Copies settings only. Voices, the system link and the last position stay out, so the copy does
// not share a voice with its source. The cast requires source to be an AudioSource.
void AudioSource::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const AudioSource&>(source);
    clip_ = s.clip_;
    volume_ = s.volume_;
    pitch_ = s.pitch_;
    loop_ = s.loop_;
    playOnAwake_ = s.playOnAwake_;
    spatialBlend_ = s.spatialBlend_;
    minDistance_ = s.minDistance_;
    maxDistance_ = s.maxDistance_;
    rolloffMode_ = s.rolloffMode_;
    dopplerLevel_ = s.dopplerLevel_;
}

AudioSource::~AudioSource() {
    ReleaseVoices();
}

}  // namespace engine
