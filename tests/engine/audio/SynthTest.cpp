/*
 * Feeds small JSON recipes to the sound library and checks the samples it renders and the errors
 * it raises. Recipes are parsed when added, so a malformed one throws before anything is rendered.
 * Render is used where a fresh result matters, and Get where the cached clip does. The last test
 * does the same with recipe files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundLibrary.h"

namespace {

using engine::SoundLibrary;

// Covers both kinds of recipe: a sound with a swept square and filtered noise, and a one-bar tune.
// Both patterns have 8 steps, which divide the 16 steps of the bar.
const char* kSounds = R"({
  "sounds": {
    "zap": {"layers": [
      {"wave": "square", "freq": 880, "freqEnd": 220, "length": 0.15, "duty": 0.3,
       "envelope": {"attack": 0.002, "decay": 0.1, "sustain": 0.3, "release": 0.05}},
      {"wave": "noise", "gain": 0.4, "length": 0.05,
       "filter": {"type": "bandpass", "cutoff": 3000, "resonance": 4}}]}
  },
  "music": {
    "tune": {"tempo": 120, "bars": 1,
      "instruments": {"bass": [{"wave": "saw", "filter": {"type": "lowpass", "cutoff": 800}}],
                      "kick": [{"wave": "sine", "freq": 120, "freqEnd": 40, "length": 0.1}]},
      "tracks": [{"instrument": "bass", "pattern": "A2 - . E2@0.7 . . C3+E3 -"},
                 {"instrument": "kick", "pattern": "x . . . x . . ."}]}
  }
})";

// Builds a new library on each call, so no cached clip passes from one to another. The name
// "test.json" is what error messages show as the file.
SoundLibrary Library(const std::string& json = kSounds) {
    SoundLibrary lib;
    lib.AddJson(json, "test.json");
    return lib;
}

// Two separate libraries render each name, so equal samples cannot come from a cache. "zap" has a
// noise layer, so its noise must repeat exactly as well.
TEST(SynthTest, SameRecipeGivesTheSameSamples) {
    for (const char* name : {"zap", "tune"}) {
        SCOPED_TRACE(name);
        auto a = Library().Render(name);
        auto b = Library().Render(name);
        ASSERT_GT(a->samples(), 1000);
        EXPECT_EQ(a->floatData(), b->floatData());
    }
}

TEST(SynthTest, MusicLastsItsBarsAndStaysUnderTheCeiling) {
    auto lib = Library();
    auto tune = lib.Get("tune");
    // One bar of four beats at 120 beats a minute.
    EXPECT_EQ(tune->samples(), 2 * SoundLibrary::kFrequency);
    float peak = 0;
    double sum = 0;
    for (float v : tune->floatData()) {
        peak = std::max(peak, std::fabs(v));
        sum += double(v) * v;
    }
    EXPECT_LE(peak, 0.95f);
    // The level must land between 0.12 and 0.20, so a tune that is too quiet fails as well as one
    // that is too loud.
    EXPECT_NEAR(std::sqrt(sum / double(tune->samples())), 0.16, 0.04);
    EXPECT_EQ(lib.Get("tune"), tune);  // cached
    EXPECT_TRUE(lib.IsMusic("tune"));
    EXPECT_FALSE(lib.IsMusic("zap"));
}

// A note ringing past the end of a loop is heard at its start, so the loop has no seam.
TEST(SynthTest, LoopTailWrapsToTheStart) {
    // Sixteen steps in 2 s are 0.125 s each, so the only note starts at 1.875 s and its 0.6 s
    // release runs past the end. The steps before it are empty, so sound in the first 2000 samples
    // can only be the wrapped tail.
    const char* tail = R"({"music": {"ring": {"tempo": 120, "bars": 1,
      "instruments": {"bell": [{"wave": "sine", "envelope": {"attack": 0.001, "decay": 0.1,
                                "sustain": 0.5, "release": 0.6}}]},
      "tracks": [{"instrument": "bell", "pattern": ". . . . . . . . . . . . . . . A4"}]}}})";
    auto clip = Library(tail).Render("ring");
    const auto& s = clip->floatData();
    float head = 0;
    for (size_t i = 0; i < 2000; ++i) head = std::max(head, std::fabs(s[i]));
    EXPECT_GT(head, 0.1f);
    // When the clip loops, the last sample is followed by the first, and a big jump between them
    // would click.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.1f);
}

// Three notes of four voices each, a track gain of 5 and a high target level push the mix hard
// against the ceiling. The lower bound shows that the limiter does not simply make it quiet.
TEST(SynthTest, LoudLoopIsLimitedBelowFullScale) {
    const char* loud = R"({"music": {"wall": {"tempo": 100, "bars": 1, "level": {"rms": 0.45},
      "instruments": {"lead": [{"wave": "square", "unison": {"voices": 4, "cents": 20}}]},
      "tracks": [{"instrument": "lead", "gain": 5, "pattern": "C4+E4+G4 - - - - - - -"}]}}})";
    auto clip = Library(loud).Render("wall");
    float peak = 0;
    for (float v : clip->floatData()) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.95f);
    EXPECT_GT(peak, 0.5f);
}

// Each message leads to the faulty value by its path. List indices in the path count from 0, but
// pattern steps count from 1: in "A2 - H2 ." the bad note is step 3.
TEST(SynthTest, MalformedRecipeNamesFileAndPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"sounds": {"a": {"layers": [{"wave": "sawtooth"}]}}})",
         "test.json: sounds/a/layers/0/wave: unknown wave 'sawtooth'"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine"}, {"wave": "sine", "gain": -1}]}}})",
         "test.json: sounds/a/layers/1/gain: value -1 is outside 0 .. 10"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine", "envelop": {}}]}}})",
         "test.json: sounds/a/layers/0/envelop: unknown key"},
        {R"({"sounds": {"a": {"layers": []}}})",
         "test.json: sounds/a/layers: expected a non-empty list of layers"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine", "ratio": 2}]}}})",
         "test.json: sounds/a/layers/0/ratio: ratio is only for music instruments"},
        {R"({"music": {"m": {"instruments": {"i": [{"wave": "sine"}]},
             "tracks": [{"instrument": "i", "pattern": "A2 - H2 ."}]}}})",
         "test.json: music/m/tracks/0/pattern: step 3: 'H2' is not a note"},
        {R"({"music": {"m": {"instruments": {"i": [{"wave": "sine"}]},
             "tracks": [{"instrument": "j", "pattern": "A2"}]}}})",
         "test.json: music/m/tracks/0/instrument: no instrument named 'j'"},
        {R"({"music": {"m": {"bars": 1, "instruments": {"i": [{"wave": "sine"}]},
             "tracks": [{"instrument": "i", "pattern": "A2 . ."}]}}})",
         "the track's 3 steps do not divide the loop's 16 steps"},
        {R"({"music": {"m": {"instruments": {"i": [{"wave": "sine"}]},
             "tracks": [{"instrument": "i", "patterns": {"a": "A2"}, "sequence": ["a", "b"]}]}}})",
         "test.json: music/m/tracks/0/sequence/1: no pattern named 'b'"},
        {R"({"sounds": {"a": {"layers": [{"wave": "sine"}]}},)", "test.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Library(c.json);
            // Reached only if the recipe was accepted without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const engine::SoundRecipeError& e) {
            // Searches for the text instead of comparing it whole, so a message may carry more
            // detail around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SynthTest, FolderLoadNamesTheBrokenFileAndDuplicates) {
    const auto dir = std::filesystem::temp_directory_path() / "zarnoth-synth-test";
    // Removes leftovers of an earlier run that ended before its cleanup, since an extra file there
    // would change the names found.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // folder is loaded.
    std::ofstream(dir / "a.json") << kSounds;
    std::ofstream(dir / "b.json") << R"({"sounds": {"zap": {"layers": [{"wave": "sine"}]}}})";
    try {
        SoundLibrary::LoadFolder(dir);
        ADD_FAILURE() << "accepted";
    } catch (const engine::SoundRecipeError& e) {
        // The later file is blamed and the earlier one named, so this also depends on a.json being
        // read before b.json.
        EXPECT_STREQ(e.what(), "b.json: sounds/zap: the name is already used in a.json");
    }
    // Opening the file again truncates it, which replaces the duplicate with a new name.
    std::ofstream(dir / "b.json") << R"({"sounds": {"zip": {"layers": [{"wave": "sine"}]}}})";
    auto lib = SoundLibrary::LoadFolder(dir);
    // Names come back in alphabetical order, with music and sounds in one list.
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"tune", "zap", "zip"}));
    EXPECT_EQ(lib.fileOf("zip"), "b.json");
    std::filesystem::remove_all(dir);
    // A missing folder is an error, not an empty library.
    EXPECT_THROW(SoundLibrary::LoadFolder(dir), engine::SoundRecipeError);
}

}  // namespace
