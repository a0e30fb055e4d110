#pragma once

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio_test {

// A mono sine tone of `seconds` at 44.1 kHz.
inline engine::AudioClipPtr Tone(float seconds, float hz = 440.0f, float amplitude = 0.5f) {
    const int fs = 44100;
    std::vector<float> s(size_t(seconds * fs));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(6.2831853f * hz * float(i) / float(fs));
    return engine::AudioClip::FromFloat("tone", std::move(s), 1, fs);
}

}  // namespace audio_test
