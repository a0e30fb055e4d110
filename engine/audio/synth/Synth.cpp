/*
 * Renders a Recipe into one channel of float samples. Both kinds of recipe go the same way:
 * RenderLayer expands repeats, RenderVoice adds each sounding into a buffer, then come the echo
 * and Normalise. A sound's buffer is sized beforehand to hold its tails, while a music buffer has
 * the loop's length and wraps, so tails run on into the start. Noise is seeded from the recipe's
 * name and the position of the layer or note, which makes a render repeatable. The recipe parser
 * also uses the note name conversion at the end.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <deque>

#include "synth/Recipe.h"

namespace engine::synth {
namespace {

constexpr float kTwoPi = 6.283185307179586f;

// FNV-1a over the text, with the salt mixed in at both ends so that layers of one recipe get
// different noise. Zero is replaced because the xorshift in Noise would stay at 0 for good.
uint32_t Hash(const std::string& text, uint32_t salt) {
    uint32_t h = 2166136261u ^ salt;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    h ^= salt * 0x9E3779B9u;
    return h ? h : 1u;
}

// xorshift32: white noise that is the same on every machine.
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
        // result runs from -1 to just under 1.
        return float(state >> 8) / float(1 << 23) - 1.0f;
    }
};

// Band-limits the jumps of square and saw waves (PolyBLEP), so high notes do not whistle.
float Blep(float t, float dt) {
    // Here t is the phase since the jump and dt the phase step per sample; beyond one step either
    // side the correction is 0. At t = 0 it is -1, which lifts a saw from -1 to 0, the middle of
    // its jump. With dt = 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float EnvelopeAt(const Envelope& e, float t, float gate) {
    // The level while the note is held: a straight attack to 1, then a squared decay. Halfway
    // through a decay to sustain 0.5, k is 0.5 and the level 0.5 + 0.5 * 0.25 = 0.625.
    auto open = [&](float x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) {
            float k = 1.0f - x / e.decay;
            return e.sustain + (1.0f - e.sustain) * k * k;
        }
        return e.sustain;
    };
    if (t < gate) return open(t);
    if (e.release <= 0) return 0.0f;
    float k = 1.0f - (t - gate) / e.release;
    if (k <= 0) return 0.0f;
    // Release starts from the level reached at the gate. A note let go halfway through its attack
    // fades from 0.5, without a jump up to the sustain level.
    return open(gate) * k * k;
}

// A buffer that either ends (effects: samples past it are dropped) or wraps
// around (loops).
struct Output {
    std::vector<float>& data;
    bool wrap;
};

// Adds consecutive samples from `first` on.
class Cursor {
  public:
    Cursor(Output& out, int64_t first)
        : data_(out.data), n_(int64_t(out.data.size())), wrap_(out.wrap), pos_(first) {
        // The second modulo is there because % keeps the sign: -3 in a buffer of 10 gives -3, then
        // 7.
        if (wrap_ && n_ > 0) pos_ = ((first % n_) + n_) % n_;
    }
    // The position moves on even when a sample is dropped, so a voice that starts before the
    // buffer keeps its timing. In a wrapping buffer, a voice longer than the loop adds onto
    // itself.
    void Add(float value) {
        if (pos_ >= 0 && pos_ < n_) data_[size_t(pos_)] += value;
        if (++pos_ == n_ && wrap_) pos_ = 0;
    }

  private:
    std::vector<float>& data_;
    int64_t n_;
    bool wrap_;
    int64_t pos_;
};

struct Oscillator {
    float phase = 0;
    float held = 0;
    Noise noise;
};

// One layer sounded once: starting at `start` seconds, at base frequency `note`.
void RenderVoice(const Layer& l, Output& out, int fs, double start, float note, float gate,
                 float gain, uint32_t seed) {
    // A length set in the recipe overrides the played note's gate, which suits drums; a negative
    // one follows the gate.
    const float hold = l.length >= 0 ? l.length : gate;
    const float total = hold + std::max(0.0f, l.envelope.release);
    const int64_t count = int64_t(std::ceil(total * float(fs)));
    const int64_t first = int64_t(std::llround(start * fs));
    const float f0 = l.relative ? note * l.freq : l.freq;
    const float f1 = l.freqEnd < 0 ? f0 : (l.relative ? note * l.freqEnd : l.freqEnd);
    const float sweep = l.sweepTime > 0 ? l.sweepTime : std::max(hold, 1e-3f);
    const float cutEnd = l.cutoffEnd < 0 ? l.cutoff : l.cutoffEnd;
    const float nyquistSafe = 0.45f * float(fs);

    std::vector<Oscillator> osc(size_t(std::max(1, l.unison)));
    std::vector<float> detune(osc.size(), 1.0f);
    for (size_t u = 0; u < osc.size(); ++u) {
        osc[u].noise.state = seed + uint32_t(u) * 7919u;
        // Voices start spread over the cycle, four of them at 0, 0.25, 0.5 and 0.75, so that they
        // do not begin in step.
        osc[u].phase = float(u) / float(osc.size());
        if (osc.size() > 1) {
            // Spreads the voices evenly: three voices at 10 cents get -10, 0 and +10. The division
            // needs at least two voices, hence the test above.
            float cents = l.unisonCents * (2.0f * float(u) / float(osc.size() - 1) - 1.0f);
            detune[u] = std::pow(2.0f, cents / 1200.0f);
        }
    }
    float low = 0, band = 0;
    // Detuned voices add up roughly by power, so four of them are scaled by a half, not a quarter.
    const float norm = 1.0f / std::sqrt(float(osc.size()));
    // Makes an input of 1 come out as 1 at whatever drive, so more drive changes the shape more
    // than the peak.
    const float driveNorm = l.drive > 0 ? 1.0f / std::tanh(l.drive) : 1.0f;

    // Exponential sweeps of pitch and cutoff advance by a constant factor per sample.
    const bool sweeping = f1 != f0 && f0 > 0 && f1 > 0;
    const int64_t sweepSamples = int64_t(sweep * float(fs));
    // From 440 to 880 over 100 samples, the factor is the 100th root of 2. The running value is a
    // double because rounding errors pile up over so many multiplications.
    const double sweepStep = sweeping ? std::pow(double(f1) / f0, 1.0 / double(sweepSamples)) : 1.0;
    double swept = f0;
    const bool cutSweeping = l.filter != FilterType::None && cutEnd != l.cutoff;
    const double cutStep =
        cutSweeping ? std::pow(double(cutEnd) / l.cutoff, 1.0 / double(std::max<int64_t>(count, 1)))
                    : 1.0;
    double cut = l.cutoff;
    float lpCoeff = 0, bpCoeff = 0;
    Cursor cursor(out, first);

    for (int64_t i = 0; i < count; ++i) {
        const float t = float(i) / float(fs);
        const float env = EnvelopeAt(l.envelope, t, hold);
        // The time test is needed because the envelope is also 0 on the first sample of an attack.
        if (env <= 0 && t >= hold) break;
        float f = float(swept);
        // After the sweep's last sample the pitch stays where it arrived.
        if (sweeping && i < sweepSamples) swept *= sweepStep;
        if (l.vibratoDepth != 0)
            f *= std::pow(2.0f, l.vibratoDepth / 12.0f * std::sin(kTwoPi * l.vibratoRate * t));
        float x = 0;
        for (size_t u = 0; u < osc.size(); ++u) {
            Oscillator& o = osc[u];
            // The cap holds an oscillator to half a cycle per sample, the highest frequency the
            // rate can carry.
            const float dt = std::clamp(f * detune[u] / float(fs), 0.0f, 0.5f);
            float v = 0;
            switch (l.wave) {
                case Wave::Sine:
                    v = std::sin(kTwoPi * o.phase);
                    break;
                case Wave::Triangle:
                    v = 4.0f * std::fabs(o.phase - 0.5f) - 1.0f;
                    break;
                case Wave::Saw:
                    v = 2.0f * o.phase - 1.0f - Blep(o.phase, dt);
                    break;
                case Wave::Square: {
                    // Phase measured from the falling edge: with duty 0.25 it is 0 when the phase
                    // reaches 0.25. The second correction then smooths that edge as the first
                    // smooths the rising one.
                    float p2 = o.phase + 1.0f - l.duty;
                    p2 -= std::floor(p2);
                    v = (o.phase < l.duty ? 1.0f : -1.0f) + Blep(o.phase, dt) - Blep(p2, dt);
                    break;
                }
                case Wave::Noise:
                    if (!l.pitched) {
                        v = o.noise.Next();
                    } else {
                        // Takes a new value when the cycle is about to wrap. The first sample must
                        // load one too, or the voice would open with silence.
                        if (o.phase + dt >= 1.0f || i == 0) o.held = o.noise.Next();
                        v = o.held;
                    }
                    break;
            }
            o.phase += dt;
            o.phase -= std::floor(o.phase);
            x += v;
        }
        x *= norm;
        if (l.filter != FilterType::None) {
            // Coefficients follow the cutoff every 32 samples: smooth enough, far cheaper.
            if ((i & 31) == 0) {
                const float fc = std::clamp(float(cut), 10.0f, nyquistSafe);
                lpCoeff = 1.0f - std::exp(-kTwoPi * fc / float(fs));
                bpCoeff = 2.0f * std::sin(3.14159265f * std::min(fc, float(fs) / 6.5f) / float(fs));
            }
            // Advances per sample even though the coefficients are refreshed less often, so the
            // sweep reaches its end value over the whole voice, release included.
            cut *= cutStep;
            if (l.filter == FilterType::BandPass) {
                // Chamberlin state-variable filter; stable below about fs / 6.
                const float damp = 1.0f / std::max(0.5f, l.resonance);
                low += bpCoeff * band;
                // Uses the low output just updated above, and band is then updated from this
                // result. The three steps depend on that order.
                const float high = x - low - damp * band;
                band += bpCoeff * high;
                x = band;
            } else {
                low += lpCoeff * (x - low);
                x = l.filter == FilterType::LowPass ? low : x - low;
            }
        }
        if (l.drive > 0) x = std::tanh(l.drive * x) * driveNorm;
        if (l.tremoloDepth > 0)
            x *= 1.0f - l.tremoloDepth * (0.5f + 0.5f * std::sin(kTwoPi * l.tremoloRate * t));
        cursor.Add(x * env * gain);
    }
}

void RenderLayer(const Layer& l, Output& out, int fs, double start, float note, float gate,
                 float gain, uint32_t seed) {
    float g = gain * l.gain;
    float n = note;
    float freqScale = 1;
    for (int r = 0; r < l.repeat; ++r) {
        // Pitch is scaled on a copy, so the scale counts from the original layer. In a relative
        // layer freq is a ratio, and scaling that shifts the pitch just the same.
        Layer copy = l;
        if (r > 0) {
            copy.freq *= freqScale;
            if (copy.freqEnd >= 0) copy.freqEnd *= freqScale;
        }
        RenderVoice(copy, out, fs, start + l.delay + r * l.repeatInterval, n, gate, g,
                    seed + uint32_t(r) * 104729u);
        g *= l.repeatGain;
        freqScale *= l.repeatPitch;
    }
}

// Must agree with the timing in RenderLayer and RenderVoice, or the buffer would cut tails off.
// Three soundings 0.1 s apart, held 0.1 s with a release of 0.2 s, take 0.5 s.
float LayerSeconds(const Layer& l, float gate) {
    float hold = l.length >= 0 ? l.length : gate;
    return l.delay + float(l.repeat - 1) * l.repeatInterval + hold +
           std::max(0.0f, l.envelope.release);
}

float EchoTail(const Echo& e) {
    if (e.time <= 0 || e.mix <= 0) return 0;
    if (e.feedback <= 0.001f) return e.time;
    // The time until repeats fall to a thousandth, at most 3 s. Feedback 0.5 needs about 10
    // repeats, so a 0.1 s echo rings for about 1 s.
    return std::min(3.0f, e.time * std::log(0.001f) / std::log(e.feedback));
}

// Feedback delay. A loop runs through it twice so that its start hears its own end.
void ApplyEcho(std::vector<float>& x, const Echo& e, int fs, bool wrap) {
    if (e.time <= 0 || e.mix <= 0 || x.empty()) return;
    // At least one sample, since the delay line is indexed modulo its length.
    const size_t d = size_t(std::max(1L, std::lround(e.time * fs)));
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    // The input is kept because x is overwritten in place and the second pass over a loop needs
    // the original again.
    const std::vector<float> dry = x;
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
        for (size_t i = 0; i < x.size(); ++i) {
            const float delayed = line[pos];
            line[pos] = dry[i] + delayed * e.feedback;
            pos = (pos + 1) % d;
            x[i] = dry[i] + e.mix * delayed;
        }
}

// Brings peaks above `ceiling` down smoothly: instant gain reduction a few
// milliseconds ahead of each peak, released over 80 ms.
void Limit(std::vector<float>& x, float ceiling, int fs, bool wrap) {
    if (x.empty()) return;
    const size_t n = x.size();
    const size_t look = size_t(fs * 0.003);
    // The gain each sample needs by itself: 1.8 against a ceiling of 0.9 needs 0.5.
    std::vector<float> need(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        float a = std::fabs(x[i]);
        if (a > ceiling) need[i] = ceiling / a;
    }
    // Minimum of the needed gain over the look-ahead window (a monotonic queue), then release.
    std::vector<float> ahead(n, 1.0f);
    std::deque<size_t> window;  // indices into the (wrapped) run, gains increasing
    const size_t span = wrap ? n + look : n;
    // Indices past the end fold back, so the last samples of a loop look ahead into its start.
    auto needAt = [&](size_t j) { return need[j % n]; };
    for (size_t j = 0; j < span; ++j) {
        while (!window.empty() && needAt(window.back()) >= needAt(j)) window.pop_back();
        // Entries that needed no less reduction than this one have been dropped, so the front
        // holds the smallest gain in the window.
        window.push_back(j);
        if (j < look) continue;
        const size_t i = j - look;
        while (window.front() < i) window.pop_front();
        ahead[i] = needAt(window.front());
    }
    if (!wrap)
        for (size_t i = n > look ? n - look : 0; i < n; ++i) {
            while (!window.empty() && window.front() < i) window.pop_front();
            ahead[i] = window.empty() ? 1.0f : needAt(window.front());
        }
    const float rel = 1.0f - std::exp(-1.0f / (0.08f * float(fs)));
    float g = 1.0f;
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
        for (size_t i = 0; i < n; ++i) {
            // Falls at once but climbs back gradually. For a loop, the first pass just brings g to
            // the value the end leaves, and the samples are scaled in the second.
            g = ahead[i] < g ? ahead[i] : g + (ahead[i] - g) * rel;
            if (pass == (wrap ? 1 : 0)) x[i] *= g;
        }
}

void Normalise(std::vector<float>& x, const Level& level, int fs, bool wrap) {
    double sum = 0;
    float peak = 0;
    for (float v : x) {
        sum += double(v) * v;
        peak = std::max(peak, std::fabs(v));
    }
    // Silence is returned as it is; there is no peak to divide by.
    if (peak <= 0) return;
    if (level.rms > 0) {
        const float rms = float(std::sqrt(sum / double(x.size())));
        const float scale = level.rms / std::max(rms, 1e-9f);
        for (float& v : x) v *= scale;
        Limit(x, level.peak, fs, wrap);
    } else {
        const float scale = level.peak / peak;
        for (float& v : x) v *= scale;
    }
    // The limiter's release can leave a hair over the ceiling; never clip.
    peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    // This fixed cap applies whatever peak the recipe asked for.
    if (peak > 0.95f)
        for (float& v : x) v *= 0.95f / peak;
}

std::vector<float> RenderSound(const Recipe& r, int fs) {
    const Sound& s = r.sound;
    float seconds = 0;
    // The 0.1 gate must match the one passed to RenderLayer below, since the buffer is sized from
    // it.
    for (const Layer& l : s.layers) seconds = std::max(seconds, LayerSeconds(l, 0.1f));
    seconds += EchoTail(s.echo);
    std::vector<float> data(size_t(std::ceil(seconds * float(fs))) + 1, 0.0f);
    Output out{data, false};
    for (size_t i = 0; i < s.layers.size(); ++i)
        RenderLayer(s.layers[i], out, fs, 0.0, 0.0f, 0.1f, 1.0f, Hash(r.name, uint32_t(i)));
    ApplyEcho(data, s.echo, fs, false);
    // Drop the silent end the release curves leave.
    size_t end = data.size();
    while (end > 1 && std::fabs(data[end - 1]) < 1e-6f) --end;
    // Trimmed before Normalise, so that a silent end does not pull the rms down and make the sound
    // louder.
    data.resize(end);
    Normalise(data, s.level, fs, false);
    return data;
}

std::vector<float> RenderMusic(const Recipe& r, int fs) {
    const Music& m = r.music;
    // At tempo 120 with 4 steps per beat a step lasts 0.125 s, so 64 steps make a loop of 8 s.
    const double step = 60.0 / double(m.tempo) / double(m.stepsPerBeat);
    const size_t length = size_t(std::llround(double(m.steps) * step * fs));
    std::vector<float> mix(length, 0.0f);
    std::vector<float> track(length);
    for (size_t t = 0; t < m.tracks.size(); ++t) {
        const Track& tr = m.tracks[t];
        const auto& layers = m.instruments.at(tr.instrument);
        std::fill(track.begin(), track.end(), 0.0f);
        Output out{track, true};
        for (size_t n = 0; n < tr.notes.size(); ++n) {
            const Note& note = tr.notes[n];
            // Worked out from the step number instead of a running sum, so rounding does not drift
            // along the loop.
            const double start = double(note.step) * step;
            const float gate = float(double(note.steps) * step) * tr.legato;
            // A drum hit has no notes but must still sound its layers once; relative layers take
            // 100 Hz as their base.
            const std::vector<float> hit{100.0f};
            const auto& freqs = note.freqs.empty() ? hit : note.freqs;
            const float chordGain = 1.0f / std::sqrt(float(freqs.size()));
            for (size_t c = 0; c < freqs.size(); ++c)
                for (size_t li = 0; li < layers.size(); ++li)
                    RenderLayer(layers[li], out, fs, start, freqs[c], gate,
                                note.velocity * chordGain,
                                Hash(r.name, uint32_t(t * 7919 + n * 31 + c * 7 + li)));
        }
        // The echo runs per track, before the track's gain and the mix, because tracks have their
        // own echo settings.
        ApplyEcho(track, tr.echo, fs, true);
        for (size_t i = 0; i < length; ++i) mix[i] += track[i] * tr.gain;
    }
    Normalise(mix, m.level, fs, true);
    return mix;
}

}  // namespace

std::vector<float> Render(const Recipe& recipe, int frequency) {
    return recipe.isMusic ? RenderMusic(recipe, frequency) : RenderSound(recipe, frequency);
}

float NoteFrequency(const std::string& name) {
    static const int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return -1;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must follow. The length test comes first, so "A#" is refused before
    // a digit is read past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    const int octave = name[i] - '0';
    // A flat may cross the octave: "Cb4" gives 59, the same as "B3".
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

}  // namespace engine::synth
