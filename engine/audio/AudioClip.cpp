/*
 * Builds audio clips from float or 16-bit samples, converts between the two formats and writes a
 * clip as a WAV file. FromFloat and FromPcm16 check the shape first, then fill just the sample
 * vector that matches format_, which is the one the conversions read. The finished clip is handed
 * out as const, so holders can share it without changing it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine {
namespace {
// Atomic, so clips built on different threads still get distinct ids.
std::atomic<uint64_t> nextClipId{1};

void CheckShape(size_t count, int channels, int frequency) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("an audio clip has 1 or 2 channels, not " +
                                    std::to_string(channels));
    if (frequency <= 0) throw std::invalid_argument("an audio clip needs a frequency above 0");
    if (count % size_t(channels) != 0) throw std::invalid_argument("stereo samples come in pairs");
}

void PutLE(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xFF));
}
}  // namespace

AudioClip::AudioClip(std::string name, Format format, int channels, int frequency)
    : name_(std::move(name)),
      format_(format),
      channels_(channels),
      frequency_(frequency),
      id_(nextClipId++) {}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                                      int channels, int frequency) {
    CheckShape(samples.size(), channels, frequency);
    auto clip = std::make_shared<AudioClip>(std::move(name), Format::Float32, channels, frequency);
    // A frame is one sample per channel, so 6 stereo samples make 3 frames. Counted before the
    // vector is moved away.
    clip->frames_ = int64_t(samples.size() / size_t(channels));
    clip->float_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name,
                                                      std::vector<int16_t> samples, int channels,
                                                      int frequency) {
    CheckShape(samples.size(), channels, frequency);
    auto clip = std::make_shared<AudioClip>(std::move(name), Format::Pcm16, channels, frequency);
    clip->frames_ = int64_t(samples.size() / size_t(channels));
    clip->pcm16_ = std::move(samples);
    return clip;
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    if (format_ == Format::Pcm16) return pcm16_;
    std::vector<int16_t> out(float_.size());
    // Clamping keeps samples beyond full scale from overflowing int16_t. 0.5 becomes 16383.5 and
    // rounds away from zero to 16384; -1 becomes -32767.
    for (size_t i = 0; i < float_.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(float_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

std::vector<float> AudioClip::ToFloat() const {
    if (format_ == Format::Float32) return float_;
    std::vector<float> out(pcm16_.size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just under 1.
    for (size_t i = 0; i < pcm16_.size(); ++i) out[i] = float(pcm16_[i]) / 32768.0f;
    return out;
}

void WriteWav16(const std::string& path, const AudioClip& clip) {
    const std::vector<int16_t> pcm = clip.ToPcm16();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own field: 36 header bytes plus the samples, so 236
    // for 100 mono samples.
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, uint32_t(clip.channels()), 2);
    PutLE(out, uint32_t(clip.frequency()), 4);
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    PutLE(out, uint32_t(clip.frequency() * clip.channels() * 2), 4);
    PutLE(out, uint32_t(clip.channels() * 2), 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (int16_t s : pcm) PutLE(out, uint16_t(s), 2);
    // Flushing first brings errors from buffered output to light before the check.
    out.flush();
    if (!out) throw std::runtime_error(path + ": writing failed");
}

}  // namespace engine
