#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// Attack and decay to the sustain level while the gate is open, then release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
};

// One oscillator with its envelope, pitch movement, colour and repeats. In an
// instrument, a relative layer's frequency is a ratio of the played note.
struct Layer {
    Wave wave = Wave::Sine;
    float gain = 1;
    float delay = 0;
    float length = -1;  // gate in seconds; below 0: the note's length
    bool relative = false;
    bool pitched = true;  // noise with a frequency is sample-and-held at it
    float freq = 440;
    float freqEnd = -1;    // below 0: no sweep
    float sweepTime = -1;  // below 0: over the gate
    float duty = 0.5f;
    Envelope envelope;
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    FilterType filter = FilterType::None;
    float cutoff = 1000, cutoffEnd = -1, resonance = 1;
    float drive = 0;
    int unison = 1;
    float unisonCents = 0;
    int repeat = 1;
    float repeatInterval = 0.1f;
    float repeatGain = 1;
    float repeatPitch = 1;
};

struct Echo {
    float time = 0;
    float feedback = 0;
    float mix = 0;
};

// Peak normalisation, or loudness (RMS) with a limiter when `rms` is above 0.
struct Level {
    float peak = 0.89f;
    float rms = 0;
};

struct Sound {
    std::vector<Layer> layers;
    Echo echo;
    Level level;
};

struct Note {
    int step = 0;
    int steps = 1;
    std::vector<float> freqs;  // empty for a drum hit
    float velocity = 1;
};

struct Track {
    std::string instrument;
    float gain = 1;
    float legato = 0.9f;
    Echo echo;
    std::vector<Note> notes;  // over the whole loop
};

struct Music {
    std::string title;
    float tempo = 120;
    int stepsPerBeat = 4;
    int steps = 64;
    std::map<std::string, std::vector<Layer>> instruments;
    std::vector<Track> tracks;
    Level level{0.89f, 0.16f};
};

struct Recipe {
    std::string name;
    std::string file;
    bool isMusic = false;
    Sound sound;
    Music music;
};

// Samples at `frequency`, mono, normalised; loops wrap their tails to the start.
std::vector<float> Render(const Recipe& recipe, int frequency);
// Frequency of a note name such as "A4", "C#3", "Eb2"; below 0 when malformed.
float NoteFrequency(const std::string& name);

}  // namespace engine::synth

namespace engine::synth {
// Every recipe in one JSON text; throws SoundRecipeError naming `file` and the path.
std::vector<Recipe> ParseRecipes(const std::string& text, const std::string& file);
}  // namespace engine::synth
