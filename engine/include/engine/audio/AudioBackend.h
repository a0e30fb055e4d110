#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

// What a voice does with its clip.
enum class VoiceState { Stopped, Playing, Paused };

// The values a source hands its voice every frame.
struct VoiceParams {
    float gain = 1;  // volume with distance attenuation, before the master volume
    float pitch = 1;
    bool loop = false;
    bool spatial = false;  // panned from its world position; otherwise heard head-on
    Vector3 position;
    Vector3 velocity;  // already scaled by the source's Doppler level
};

struct ListenerParams {
    Vector3 position;
    Vector3 velocity;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    float gain = 1;  // master volume
};

// One sound output. A voice plays one clip at a time; sources own voices.
// Positions are in the engine's left-handed world.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;

    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Plays `clip` from `fromSeconds` (clip time), replacing what the voice played.
    virtual void Start(int voice, const AudioClipPtr& clip, float fromSeconds) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetParams(int voice, const VoiceParams& params) = 0;
    virtual VoiceState state(int voice) const = 0;
    // Position in the clip, in clip seconds.
    virtual float time(int voice) const = 0;
    virtual void SetTime(int voice, float seconds) = 0;
    virtual void SetListener(const ListenerParams& listener) = 0;
    // The frame clock moved by `realSeconds`; backends without a sound card keep time here.
    virtual void Advance(double realSeconds) = 0;
    // Loopback backends mix `frames` stereo float frames into `out`; others return false.
    virtual bool RenderMix(float* out, int frames) {
        (void)out;
        (void)frames;
        return false;
    }
};

// Keeps the time of every voice by the frame clock, and makes no sound.
std::unique_ptr<AudioBackend> CreateNullAudioBackend();
// The default sound device through OpenAL; null (with the reason in `whyNot`) when none opens.
std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string* whyNot = nullptr);
// OpenAL mixing into memory (RenderMix) with no device; null when the loopback
// extension is missing.
std::unique_ptr<AudioBackend> CreateOpenALLoopbackBackend(int frequency,
                                                          std::string* whyNot = nullptr);

}  // namespace engine
