#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A piece of sound in memory: mono or stereo PCM (16-bit integers or floats),
// interleaved when stereo. Clips are shared and never change once made.
class AudioClip {
  public:
    enum class Format { Pcm16, Float32 };

    static std::shared_ptr<const AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                      int channels, int frequency);
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name,
                                                      std::vector<int16_t> samples, int channels,
                                                      int frequency);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int64_t samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f; }
    // Distinguishes clips for backends that keep their own copy of the data.
    uint64_t id() const { return id_; }

    const std::vector<float>& floatData() const { return float_; }
    const std::vector<int16_t>& pcm16Data() const { return pcm16_; }
    // The samples as 16-bit integers, converting (with clamping) from floats when needed.
    std::vector<int16_t> ToPcm16() const;
    // The samples as floats in [-1, 1].
    std::vector<float> ToFloat() const;

    AudioClip(std::string name, Format format, int channels, int frequency);

  private:
    std::string name_;
    Format format_;
    int channels_;
    int frequency_;
    int64_t frames_ = 0;
    uint64_t id_;
    std::vector<float> float_;
    std::vector<int16_t> pcm16_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Writes a clip as a 16-bit PCM WAV file; throws std::runtime_error naming the path.
void WriteWav16(const std::string& path, const AudioClip& clip);

}  // namespace engine
