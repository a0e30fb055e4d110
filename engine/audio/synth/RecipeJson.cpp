/*
 * Turns the text of a recipe file into Recipe values, checking types, ranges and names on the way
 * down. ParseRecipes reads the JSON, and ParseRecipeDocument walks its two groups, handing sounds
 * and music to their own parsers, which share the layer, echo and level parsers. A Node travels
 * with the walk and knows its path. The first fault ends the walk with an exception, so a caller
 * gets the whole list or nothing. In a piece of music, the step count and the instruments must be
 * filled in before the tracks, which are checked against them.
 */
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <sstream>

#include "engine/audio/SoundLibrary.h"
#include "engine/platform/JsonText.h"
#include "synth/Recipe.h"

namespace engine::synth {
namespace {

using nlohmann::json;

// A JSON value with the path that led to it, so every error says where it is.
struct Node {
    // The value and the file name are borrowed, so the parsed document must outlive the nodes made
    // from it; the path is the node's own copy.
    const json& j;
    std::string path;
    const std::string& file;

    // A gain of 12 in a sound's first layer reads "f.json: sounds/zap/layers/0/gain: value 12 is
    // outside 0 .. 10". Being noreturn, it lets parsers end on a call to it without a return.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SoundRecipeError(file + ": " + (path.empty() ? "(top)" : path) + ": " + what);
    }
    // Throws a json exception when the key is absent, so callers test Has first where a missing
    // key is legal.
    Node At(const std::string& key) const {
        return Node{j.at(key), path.empty() ? key : path + "/" + key, file};
    }
    Node At(size_t i) const { return Node{j.at(i), path + "/" + std::to_string(i), file}; }
    // A key whose value is null counts as present, so it fails the type check rather than taking
    // the fallback.
    bool Has(const std::string& key) const { return j.contains(key); }
    // Run this before reading keys: a misspelt optional key would otherwise pass silently and
    // leave its default in force.
    void ExpectObject(std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail("expected an object");
        std::set<std::string> keys(allowed.begin(), allowed.end());
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!keys.count(it.key())) At(it.key()).Fail("unknown key");
    }
    // The range applies to the file's value and not to the fallback. Callers use this to pass -1
    // as a "not given" mark that lies outside the range, so no file can write it.
    float Number(const std::string& key, float fallback, float lo, float hi) const {
        if (!Has(key)) return fallback;
        Node n = At(key);
        if (!n.j.is_number()) n.Fail("expected a number");
        const double v = n.j.get<double>();
        // The finite test is needed because comparisons with NaN are false and would let it
        // through.
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream s;
            s << "value " << v << " is outside " << lo << " .. " << hi;
            n.Fail(s.str());
        }
        return float(v);
    }
    // A number written as 2.0 is refused, since JSON stores it as a float. The range is checked in
    // the wide type, before narrowing could change the value.
    int Integer(const std::string& key, int fallback, int lo, int hi) const {
        if (!Has(key)) return fallback;
        Node n = At(key);
        if (!n.j.is_number_integer()) n.Fail("expected a whole number");
        const long long v = n.j.get<long long>();
        if (v < lo || v > hi)
            n.Fail("value " + std::to_string(v) + " is outside " + std::to_string(lo) + " .. " +
                   std::to_string(hi));
        return int(v);
    }
    // There is no fallback, so the key is required. A missing key is reported at the parent,
    // because it has no node of its own.
    std::string String(const std::string& key) const {
        if (!Has(key)) Fail("missing \"" + key + "\"");
        Node n = At(key);
        if (!n.j.is_string()) n.Fail("expected a text");
        return n.j.get<std::string>();
    }
};

Wave ParseWave(const Node& n) {
    const std::string w = n.String("wave");
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle") return Wave::Triangle;
    if (w == "noise") return Wave::Noise;
    n.At("wave").Fail("unknown wave '" + w + "' (sine, square, saw, triangle, noise)");
}

// Omitted keys keep the defaults that Envelope itself sets. A release of 0 is allowed and cuts the
// voice off when its hold time ends.
Envelope ParseEnvelope(const Node& n) {
    n.ExpectObject({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = n.Number("attack", e.attack, 0.0001f, 30);
    e.decay = n.Number("decay", e.decay, 0.0001f, 30);
    e.sustain = n.Number("sustain", e.sustain, 0, 1);
    e.release = n.Number("release", e.release, 0, 30);
    return e;
}

// These defaults apply once an echo object is present, even an empty one: 0.25 s, feedback 0.3,
// mix 0.3. The feedback limit lies below 1 so that the repeats die away instead of building up.
Echo ParseEcho(const Node& n) {
    n.ExpectObject({"time", "feedback", "mix"});
    Echo e;
    e.time = n.Number("time", 0.25f, 0.001f, 2);
    e.feedback = n.Number("feedback", 0.3f, 0, 0.9f);
    e.mix = n.Number("mix", 0.3f, 0, 1);
    return e;
}

// The caller passes in the level already set, and just the keys present replace parts of it. An
// rms of 0 makes Normalise scale by peak; above 0 it scales by loudness and then limits.
Level ParseLevel(const Node& n, Level fallback) {
    n.ExpectObject({"peak", "rms"});
    fallback.peak = n.Number("peak", fallback.peak, 0.05f, 0.95f);
    fallback.rms = n.Number("rms", fallback.rms, 0, 0.5f);
    return fallback;
}

// In a music instrument, "ratio" makes a layer follow the played note; "freq" fixes it.
Layer ParseLayer(const Node& n, bool inInstrument) {
    n.ExpectObject({"wave", "gain", "delay", "length", "freq", "freqEnd", "ratio", "ratioEnd",
                    "sweepTime", "duty", "envelope", "vibrato", "tremolo", "filter", "drive",
                    "unison", "repeat"});
    Layer l;
    l.wave = ParseWave(n);
    l.gain = n.Number("gain", 1, 0, 10);
    l.delay = n.Number("delay", 0, 0, 30);
    // The -1 tells RenderVoice to hold for the note's gate. A layer of a plain sound has no played
    // note, so it gets 0.1 s instead.
    l.length = n.Number("length", inInstrument ? -1.0f : 0.1f, 0, 30);
    const bool hasFreq = n.Has("freq") || n.Has("freqEnd");
    const bool hasRatio = n.Has("ratio") || n.Has("ratioEnd");
    if (hasFreq && hasRatio) n.Fail("give either freq or ratio, not both");
    if (hasRatio && !inInstrument) n.At("ratio").Fail("ratio is only for music instruments");
    // A saw layer in an instrument with no pitch key lands here with ratio 1 and plays the note
    // itself. A noise layer with no pitch key takes the other branch and is marked unpitched
    // below.
    if (hasRatio || (inInstrument && !hasFreq && l.wave != Wave::Noise)) {
        l.relative = true;
        // In a relative layer freq holds a ratio, not hertz: 2 on a played A4 sounds at 880.
        l.freq = n.Number("ratio", 1, 0.01f, 64);
        l.freqEnd = n.Number("ratioEnd", -1, 0.01f, 64);
    } else {
        l.freq = n.Number("freq", 440, 1, 20000);
        l.freqEnd = n.Number("freqEnd", -1, 1, 20000);
    }
    // Noise without a pitch key draws a new random value per sample; with one, it holds each value
    // for a whole cycle of the frequency.
    l.pitched = l.wave != Wave::Noise || hasFreq || hasRatio;
    // Left at -1, the sweep lasts as long as the voice is held.
    l.sweepTime = n.Number("sweepTime", -1, 0.001f, 30);
    l.duty = n.Number("duty", 0.5f, 0.05f, 0.95f);
    if (n.Has("envelope")) l.envelope = ParseEnvelope(n.At("envelope"));
    // Depth is in semitones, so 12 swings the pitch an octave up and down. The 5 and 0.3 apply
    // when the object exists but leaves a key out.
    if (n.Has("vibrato")) {
        Node v = n.At("vibrato");
        v.ExpectObject({"rate", "depth"});
        l.vibratoRate = v.Number("rate", 5, 0, 100);
        l.vibratoDepth = v.Number("depth", 0.3f, 0, 24);
    }
    if (n.Has("tremolo")) {
        Node v = n.At("tremolo");
        v.ExpectObject({"rate", "depth"});
        l.tremoloRate = v.Number("rate", 6, 0, 200);
        l.tremoloDepth = v.Number("depth", 0.5f, 0, 1);
    }
    if (n.Has("filter")) {
        Node f = n.At("filter");
        f.ExpectObject({"type", "cutoff", "cutoffEnd", "resonance"});
        const std::string type = f.String("type");
        if (type == "lowpass")
            l.filter = FilterType::LowPass;
        else if (type == "highpass")
            l.filter = FilterType::HighPass;
        else if (type == "bandpass")
            l.filter = FilterType::BandPass;
        else
            f.At("type").Fail("unknown filter '" + type + "' (lowpass, highpass, bandpass)");
        l.cutoff = f.Number("cutoff", 1000, 10, 20000);
        l.cutoffEnd = f.Number("cutoffEnd", -1, 10, 20000);
        // Resonance takes effect in the band-pass branch of RenderVoice; the other two filters
        // ignore it.
        l.resonance = f.Number("resonance", 1, 0.5f, 30);
    }
    l.drive = n.Number("drive", 0, 0, 50);
    if (n.Has("unison")) {
        Node u = n.At("unison");
        u.ExpectObject({"voices", "cents"});
        // The default of 2 voices and 10 cents puts one voice 10 cents below the pitch and one 10
        // above.
        l.unison = u.Integer("voices", 2, 1, 8);
        l.unisonCents = u.Number("cents", 10, 0, 100);
    }
    if (n.Has("repeat")) {
        Node r = n.At("repeat");
        r.ExpectObject({"count", "interval", "gain", "pitch"});
        // The count includes the first sounding, so 1 means no repeat. Gain and pitch are factors
        // applied again at each repeat.
        l.repeat = r.Integer("count", 2, 1, 64);
        l.repeatInterval = r.Number("interval", 0.1f, 0.001f, 10);
        l.repeatGain = r.Number("gain", 1, 0, 2);
        l.repeatPitch = r.Number("pitch", 1, 0.1f, 10);
    }
    return l;
}

std::vector<Layer> ParseLayers(const Node& n, bool inInstrument) {
    if (!n.j.is_array() || n.j.empty()) n.Fail("expected a non-empty list of layers");
    std::vector<Layer> out;
    for (size_t i = 0; i < n.j.size(); ++i) out.push_back(ParseLayer(n.At(i), inInstrument));
    return out;
}

// One pattern: steps separated by spaces; "." rest, "-" holds the previous note,
// "x" a drum hit, a note "A2", a chord "C4+E4+G4"; "@0.5" after a note sets its velocity.
std::vector<Note> ParsePattern(const Node& n, int offset, int& steps) {
    // Notes come back at their place in the whole track, offset plus local step, and the length in
    // steps goes out through the last parameter. With offset 16, "A2 - . x" gives a note at 16,
    // lengthened by one step, a hit at 19, and a length of 4.
    if (!n.j.is_string()) n.Fail("expected a pattern text");
    std::istringstream in(n.j.get<std::string>());
    std::vector<Note> notes;
    std::string token;
    int step = 0;
    // Starts false so that "-" cannot open a pattern, even when an earlier pattern of the sequence
    // ended on a note. It also keeps back() off an empty list.
    bool canHold = false;
    while (in >> token) {
        if (token == ".") {
            // A rest breaks the hold, so "A2 . -" is refused.
            canHold = false;
        } else if (token == "-") {
            if (!canHold) n.Fail("step " + std::to_string(step + 1) + ": '-' holds nothing");
            ++notes.back().steps;
        } else {
            Note note;
            note.step = offset + step;
            std::string body = token;
            if (auto at = token.find('@'); at != std::string::npos) {
                body = token.substr(0, at);
                try {
                    size_t used = 0;
                    note.velocity = std::stof(token.substr(at + 1), &used);
                    if (used != token.size() - at - 1) throw std::invalid_argument(token);
                } catch (const std::exception&) {
                    n.Fail("step " + std::to_string(step + 1) + ": bad velocity in '" + token +
                           "'");
                }
                // Written as a negated range so that "nan", which stof accepts, is refused too.
                if (!(note.velocity >= 0 && note.velocity <= 4))
                    n.Fail("step " + std::to_string(step + 1) + ": velocity outside 0 .. 4");
            }
            // A drum hit keeps its frequency list empty, and RenderMusic then supplies a fixed
            // pitch.
            if (body != "x") {
                std::istringstream chord(body);
                std::string part;
                while (std::getline(chord, part, '+')) {
                    const float f = NoteFrequency(part);
                    if (f <= 0)
                        n.Fail("step " + std::to_string(step + 1) + ": '" + token +
                               "' is not a note (like A2, C#4, Eb3, a chord C4+E4+G4, or x, ., -)");
                    note.freqs.push_back(f);
                }
            }
            notes.push_back(note);
            canHold = true;
        }
        ++step;
    }
    // ParseTrack divides by the sum of these lengths, so a pattern of blanks must not pass with
    // zero steps.
    if (step == 0) n.Fail("empty pattern");
    steps = step;
    return notes;
}

Track ParseTrack(const Node& n, const Music& m) {
    n.ExpectObject({"instrument", "gain", "legato", "echo", "pattern", "patterns", "sequence"});
    Track t;
    t.instrument = n.String("instrument");
    // Checked here because RenderMusic later looks the instrument up without a test of its own.
    if (!m.instruments.count(t.instrument))
        n.At("instrument").Fail("no instrument named '" + t.instrument + "'");
    t.gain = n.Number("gain", 1, 0, 10);
    // The factor scales how long a note is held: 0.9 leaves a small gap before the next note, and
    // above 1 they overlap.
    t.legato = n.Number("legato", 0.9f, 0.05f, 4);
    if (n.Has("echo")) t.echo = ParseEcho(n.At("echo"));
    std::vector<Node> parts;
    // Equal answers mean both keys or neither, and both cases are refused.
    if (n.Has("pattern") == n.Has("patterns")) n.Fail("give one of \"pattern\" or \"patterns\"");
    if (n.Has("pattern")) {
        parts.push_back(n.At("pattern"));
    } else {
        Node pats = n.At("patterns");
        if (!pats.j.is_object() || pats.j.empty()) pats.Fail("expected named patterns");
        if (!n.Has("sequence")) n.Fail("\"patterns\" needs a \"sequence\"");
        Node seq = n.At("sequence");
        if (!seq.j.is_array() || seq.j.empty()) seq.Fail("expected a list of pattern names");
        // A pattern named several times is parsed again for each use, because its notes need a
        // different offset.
        for (size_t i = 0; i < seq.j.size(); ++i) {
            Node item = seq.At(i);
            if (!item.j.is_string()) item.Fail("expected a pattern name");
            const std::string name = item.j.get<std::string>();
            if (!pats.Has(name)) item.Fail("no pattern named '" + name + "'");
            parts.push_back(pats.At(name));
        }
    }
    int total = 0;
    std::vector<Note> once;
    for (const Node& p : parts) {
        int steps = 0;
        auto notes = ParsePattern(p, total, steps);
        once.insert(once.end(), notes.begin(), notes.end());
        total += steps;
    }
    // With 64 steps in the loop, a track of 16 fits four times, but 24 leaves 16 over and fails. A
    // track longer than the loop fails as well.
    if (m.steps % total != 0)
        n.Fail("the track's " + std::to_string(total) + " steps do not divide the loop's " +
               std::to_string(m.steps) + " steps");
    // A note at step 3 of a 16-step track in a 64-step loop is copied to 3, 19, 35 and 51.
    for (int rep = 0; rep < m.steps / total; ++rep)
        for (Note note : once) {
            note.step += rep * total;
            t.notes.push_back(note);
        }
    return t;
}

Recipe ParseMusic(const Node& n, const std::string& name) {
    n.ExpectObject({"title", "tempo", "stepsPerBeat", "beatsPerBar", "bars", "instruments",
                    "tracks", "level"});
    Recipe r;
    r.name = name;
    r.isMusic = true;
    Music& m = r.music;
    m.title = n.Has("title") ? n.String("title") : name;
    m.tempo = n.Number("tempo", 120, 30, 300);
    m.stepsPerBeat = n.Integer("stepsPerBeat", 4, 1, 16);
    const int beats = n.Integer("beatsPerBar", 4, 1, 16);
    const int bars = n.Integer("bars", 4, 1, 64);
    // The limits above keep this at 16 * 16 * 64 = 16384 or less. The defaults give 64.
    m.steps = m.stepsPerBeat * beats * bars;
    if (!n.Has("instruments")) n.Fail("missing \"instruments\"");
    Node ins = n.At("instruments");
    if (!ins.j.is_object() || ins.j.empty()) ins.Fail("expected named instruments");
    for (auto it = ins.j.begin(); it != ins.j.end(); ++it)
        m.instruments[it.key()] = ParseLayers(ins.At(it.key()), true);
    if (!n.Has("tracks")) n.Fail("missing \"tracks\"");
    Node tracks = n.At("tracks");
    if (!tracks.j.is_array() || tracks.j.empty()) tracks.Fail("expected a list of tracks");
    // ParseTrack reads the instruments and the step count from m, so both must be complete by now.
    for (size_t i = 0; i < tracks.j.size(); ++i) m.tracks.push_back(ParseTrack(tracks.At(i), m));
    if (n.Has("level")) m.level = ParseLevel(n.At("level"), m.level);
    if (m.level.rms <= 0) n.At("level").Fail("music needs an rms level above 0");
    return r;
}

// Layers are parsed as not belonging to an instrument, which refuses ratios and gives them a fixed
// default length.
Recipe ParseSound(const Node& n, const std::string& name) {
    n.ExpectObject({"layers", "echo", "level"});
    Recipe r;
    r.name = name;
    if (!n.Has("layers")) n.Fail("missing \"layers\"");
    r.sound.layers = ParseLayers(n.At("layers"), false);
    if (n.Has("echo")) r.sound.echo = ParseEcho(n.At("echo"));
    if (n.Has("level")) r.sound.level = ParseLevel(n.At("level"), r.sound.level);
    return r;
}

std::vector<Recipe> ParseRecipeDocument(const json& doc, const std::string& file) {
    Node top{doc, "", file};
    top.ExpectObject({"sounds", "music"});
    std::vector<Recipe> out;
    // Sounds come before music in the result, whatever their order in the file. Either group may
    // be missing; with neither, the list is empty.
    for (const char* group : {"sounds", "music"}) {
        if (!top.Has(group)) continue;
        Node g = top.At(group);
        if (!g.j.is_object()) g.Fail("expected named recipes");
        for (auto it = g.j.begin(); it != g.j.end(); ++it) {
            Node item = g.At(it.key());
            Recipe r = std::string(group) == "music" ? ParseMusic(item, it.key())
                                                     : ParseSound(item, it.key());
            r.file = file;
            out.push_back(std::move(r));
        }
    }
    return out;
}

}  // namespace

std::vector<Recipe> ParseRecipes(const std::string& text, const std::string& file) {
    // Declared outside both try blocks because the nodes refer into it for the whole walk.
    json doc;
    try {
        doc = ParseJsonText(text);
    } catch (const JsonTextError& e) {
        throw SoundRecipeError(file + ": not valid JSON: " + Describe(e));
    }
    try {
        return ParseRecipeDocument(doc, file);
    } catch (const json::exception& e) {
        // The walk checks every value's type first; a fault the checks missed still names the file.
        throw SoundRecipeError(file + ": " + e.what());
    }
}

}  // namespace engine::synth
