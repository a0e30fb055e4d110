/*
 * Takes the place of a sound device by keeping each voice's state and position as plain data.
 * Start sets a voice playing, Advance moves its time and ends or wraps it, and state and time
 * report the result. Calls with an unknown voice id do nothing, or report a stopped voice at 0.
 */
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

// No sound, but honest time: each playing voice moves through its clip at its
// pitch as the frame clock advances, and a clip that is not looping ends.
class NullBackend final : public AudioBackend {
  public:
    std::string name() const override { return "null"; }

    // Ids count up from 1 and are not reused, so a stale id cannot reach a newer voice.
    int CreateVoice() override {
        voices_[next_] = Voice{};
        return next_++;
    }
    void DestroyVoice(int voice) override { voices_.erase(voice); }

    void Start(int voice, const AudioClipPtr& clip, float fromSeconds) override {
        Voice* v = Find(voice);
        if (!v) return;
        v->clip = clip;
        v->time = fromSeconds;
        // Playing implies a clip with a length above 0; Advance relies on this when it reads the
        // clip and takes fmod by its length.
        v->state = clip && clip->length() > 0 ? VoiceState::Playing : VoiceState::Stopped;
    }
    void Stop(int voice) override {
        if (Voice* v = Find(voice)) {
            v->state = VoiceState::Stopped;
            v->time = 0;
        }
    }
    void SetPaused(int voice, bool paused) override {
        Voice* v = Find(voice);
        if (!v) return;
        // Only playing and paused swap, so unpausing does not revive a stopped voice.
        if (paused && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
        if (!paused && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
    }
    void SetParams(int voice, const VoiceParams& params) override {
        if (Voice* v = Find(voice)) v->params = params;
    }
    VoiceState state(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? VoiceState::Stopped : it->second.state;
    }
    float time(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0f : float(it->second.time);
    }
    void SetTime(int voice, float seconds) override {
        Voice* v = Find(voice);
        // Clamped to the end, where the next Advance stops or wraps a playing voice.
        if (v && v->clip) v->time = std::fmin(seconds, v->clip->length());
    }
    void SetListener(const ListenerParams&) override {}

    void Advance(double realSeconds) override {
        for (auto& [id, v] : voices_) {
            if (v.state != VoiceState::Playing) continue;
            const double length = v.clip->length();
            // A 2 s clip at 1.9 s with pitch 1.5 and a 0.1 s frame reaches 2.05 s: looping, it
            // wraps to 0.05 s, otherwise it stops at 0. A negative pitch also moves forward, by
            // its size.
            v.time += realSeconds * std::fabs(v.params.pitch);
            if (v.time < length) continue;
            if (v.params.loop) {
                v.time = std::fmod(v.time, length);
            } else {
                v.state = VoiceState::Stopped;
                v.time = 0;
            }
        }
    }

  private:
    struct Voice {
        AudioClipPtr clip;
        double time = 0;
        VoiceState state = VoiceState::Stopped;
        VoiceParams params;
    };
    Voice* Find(int voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::unordered_map<int, Voice> voices_;
    int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace engine
