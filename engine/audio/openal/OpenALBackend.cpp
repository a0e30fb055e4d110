/*
 * Plays voices through OpenAL, on the default device or on a loopback device that mixes into the
 * caller's memory. The two Create functions open a device and a context and hand both to the
 * backend, which owns them from then on. Voice ids map to OpenAL sources, and a clip is uploaded
 * once into a buffer shared by the voices that play it. Voices hold their clip strongly and
 * buffers hold it weakly, so Advance can free a buffer once its clip is gone. OpenAL calls act on
 * the current context, so Bind has to come before them.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "LibraryLog.h"
#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

// OpenAL's world is right-handed with -Z forward; ours is left-handed with +Z forward.
void ToAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping z changes the handedness: forward (0, 0, 1) becomes (0, 0, -1).
    out[2] = -v.z;
}

class OpenALBackend final : public AudioBackend {
  public:
    OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback,
                  LPALCRENDERSAMPLESSOFT render)
        : device_(device), context_(context), loopback_(loopback), render_(render) {
        Bind();
        // Sources get their distance gain from the engine, so every backend fades alike.
        alDistanceModel(AL_NONE);
    }

    ~OpenALBackend() override {
        // OpenAL refuses to delete a buffer that is attached to a source, so the sources go first.
        // The context is released before it is destroyed, and the device closes only after its
        // context is gone.
        Bind();
        for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        openal::DrainLibraryLog();
    }

    std::string name() const override { return loopback_ ? "openal-loopback" : "openal"; }

    int CreateVoice() override {
        Bind();
        ALuint source = 0;
        // Clears an older error, which would otherwise look like a failure of alGenSources.
        alGetError();
        alGenSources(1, &source);
        // 0 is not a valid voice: ids start at 1, and the other methods ignore ids they do not
        // know.
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        voices_[next_] = Voice{source, nullptr};
        return next_++;
    }

    void DestroyVoice(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Bind();
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
    }

    void Start(int voice, const AudioClipPtr& clip, float fromSeconds) override {
        Voice* v = Find(voice);
        if (!v || !clip || clip->samples() == 0) return;
        Bind();
        // A source accepts a new buffer only while it is neither playing nor paused.
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, ALint(BufferFor(clip)));
        // Replaced only after the source has let go of the old buffer, since dropping the last
        // hold on the old clip lets Advance delete that buffer.
        v->clip = clip;
        // On a source that is not playing, the offset is kept and applied by the next
        // alSourcePlay.
        alSourcef(v->source, AL_SEC_OFFSET, std::max(0.0f, fromSeconds));
        alSourcePlay(v->source);
    }

    void Stop(int voice) override {
        if (Voice* v = Find(voice)) {
            Bind();
            alSourceStop(v->source);
        }
    }

    void SetPaused(int voice, bool paused) override {
        Voice* v = Find(voice);
        if (!v) return;
        Bind();
        ALint st = 0;
        // Asks OpenAL instead of keeping a flag, because a source stops by itself at the end of
        // its clip. alSourcePlay would restart a stopped source, so only a paused one is resumed.
        alGetSourcei(v->source, AL_SOURCE_STATE, &st);
        if (paused && st == AL_PLAYING) alSourcePause(v->source);
        if (!paused && st == AL_PAUSED) alSourcePlay(v->source);
    }

    void SetParams(int voice, const VoiceParams& p) override {
        Voice* v = Find(voice);
        if (!v) return;
        Bind();
        alSourcef(v->source, AL_GAIN, std::max(0.0f, p.gain));
        // OpenAL needs a pitch above 0: -1.5 plays forward at 1.5, and 0 becomes 0.01.
        alSourcef(v->source, AL_PITCH, std::max(0.01f, std::fabs(p.pitch)));
        alSourcei(v->source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        ALfloat pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0};
        if (p.spatial) {
            ToAL(p.position, pos);
            ToAL(p.velocity, vel);
        }
        // A voice that is not spatial sits at offset 0 relative to the listener, so it stays at
        // the ears wherever the listener goes.
        alSourcei(v->source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(v->source, AL_POSITION, pos);
        alSourcefv(v->source, AL_VELOCITY, vel);
    }

    VoiceState state(int voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return VoiceState::Stopped;
        Bind();
        ALint st = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) return VoiceState::Playing;
        if (st == AL_PAUSED) return VoiceState::Paused;
        // A source that has not played yet is in AL_INITIAL and counts as stopped too.
        return VoiceState::Stopped;
    }

    float time(int voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return 0.0f;
        Bind();
        ALfloat t = 0;
        alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
        return t;
    }

    void SetTime(int voice, float seconds) override {
        if (Voice* v = Find(voice)) {
            Bind();
            alSourcef(v->source, AL_SEC_OFFSET, seconds);
        }
    }

    void SetListener(const ListenerParams& l) override {
        Bind();
        ALfloat pos[3], vel[3], orientation[6];
        ToAL(l.position, pos);
        ToAL(l.velocity, vel);
        // AL_ORIENTATION takes two vectors in a row: forward in elements 0 to 2, up in 3 to 5.
        ToAL(l.forward, orientation);
        ToAL(l.up, orientation + 3);
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_VELOCITY, vel);
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, std::max(0.0f, l.gain));
    }

    // The device keeps its own time; here only buffers of clips nobody holds go.
    void Advance(double) override {
        Bind();
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            // An attached clip is held by its voice and cannot expire, so a buffer deleted here is
            // no longer in use by a source.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Writes interleaved stereo floats, so out needs room for two per frame: 512 frames take 1024
    // floats. The default device mixes by itself, and this returns false for it.
    bool RenderMix(float* out, int frames) override {
        if (!loopback_ || frames <= 0) return false;
        Bind();
        render_(device_, out, frames);
        return true;
    }

  private:
    struct Voice {
        ALuint source;
        AudioClipPtr clip;  // keeps the buffer's clip alive while attached
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };

    void Bind() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }
    Voice* Find(int voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }
    // Uploads a clip on first use and finds the same buffer by the clip's id afterwards. OpenAL
    // wants the size in bytes: 1000 samples of int16_t are 2000 bytes.
    ALuint BufferFor(const AudioClipPtr& clip) {
        if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
        const std::vector<int16_t> pcm = clip->ToPcm16();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency());
        buffers_[clip->id()] = Buffer{clip, buffer};
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    // Null unless loopback_ is true, so RenderMix tests that flag before calling it.
    LPALCRENDERSAMPLESSOFT render_;
    std::unordered_map<int, Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_;
    int next_ = 1;
};

std::unique_ptr<AudioBackend> Fail(std::string* whyNot, std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string* whyNot) {
    openal::CaptureLibraryLog();
    ALCdevice* device = alcOpenDevice(nullptr);
    // Drained on success as well, which also unlinks the log file. On failure the last error line
    // becomes the reason given to the caller.
    const std::string said = openal::DrainLibraryLog();
    if (!device)
        return Fail(whyNot,
                    said.empty() ? "OpenAL could not open the default device" : "OpenAL: " + said);
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context can exist even though making it current failed, so it is destroyed on its own
    // test, and before its device.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        openal::DrainLibraryLog();
        return Fail(whyNot, "OpenAL could not create a context");
    }
    return std::make_unique<OpenALBackend>(device, context, false, nullptr);
}

std::unique_ptr<AudioBackend> CreateOpenALLoopbackBackend(int frequency, std::string* whyNot) {
    openal::CaptureLibraryLog();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return Fail(whyNot, "OpenAL has no ALC_SOFT_loopback");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render)
        return Fail(whyNot, "OpenAL's loopback functions are missing");
    ALCdevice* device = open(nullptr);
    openal::DrainLibraryLog();
    if (!device) return Fail(whyNot, "OpenAL could not open a loopback device");
    // Asks for the same format that the attributes below request, since RenderMix counts on stereo
    // floats.
    if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return Fail(whyNot, "the loopback device cannot mix stereo floats at this frequency");
    }
    // Pairs of key and value, ended by a 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Fail(whyNot, "OpenAL could not create a loopback context");
    }
    return std::make_unique<OpenALBackend>(device, context, true, render);
}

}  // namespace engine
