/*
 * Loads the game's recipe folder and checks that the needed sounds exist, that each one renders
 * within set limits of loudness and length, and that preparing clips in bulk changes nothing in
 * them. The first two tests share one library, loaded once for the suite, so clips rendered by one
 * stay cached for the other. The last test loads its own to start with an empty cache.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"

namespace {

// The game's own recipes under content/sounds.
class SoundRecipesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        library =
            new engine::SoundLibrary(engine::SoundLibrary::LoadFolder(ZARNOTH_TEST_SOUNDS_DIR));
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    static engine::SoundLibrary* library;
};
engine::SoundLibrary* SoundRecipesTest::library = nullptr;

TEST_F(SoundRecipesTest, EverySoundTheGameAsksForExists) {
    for (const char* name :
         {"menuSound", "click_forward", "click_backward", "skip_cutscene", "smashedCutsceneSound",
          "win_battle_sound", "lose_battle_sound", "fusion_machine", "animal_box"}) {
        EXPECT_TRUE(library->Has(name)) << name;
    }
    int battleTracks = 0, hits = 0, deaths = 0, attacks = 0, arrivals = 0;
    for (const std::string& n : library->names()) {
        // rfind with position 0 matches only at the start of the name, so "win_battle_sound" is no
        // battle track. Each true result adds 1 to its count.
        battleTracks += n.rfind("battle_", 0) == 0 && library->IsMusic(n);
        hits += n.rfind("hit_", 0) == 0;
        deaths += n.rfind("die_", 0) == 0;
        attacks += n.rfind("attack_", 0) == 0;
        arrivals += n.rfind("arrive_", 0) == 0;
    }
    EXPECT_GE(battleTracks, 6);
    EXPECT_GE(hits, 3);
    EXPECT_GE(deaths, 8);
    EXPECT_GE(attacks, 5);
    EXPECT_GE(arrivals, 4);
}

// Every recipe makes a real sound: not silent, not clipped, of a sensible length.
TEST_F(SoundRecipesTest, EveryRecipeRendersAudibleAndUnclipped) {
    // Renders everything up front, so the Get calls in the loop find finished clips.
    library->Prepare(library->names());
    for (const std::string& name : library->names()) {
        SCOPED_TRACE(name);
        auto clip = library->Get(name);
        float peak = 0;
        double sum = 0;
        bool finite = true;
        for (float v : clip->floatData()) {
            // A NaN has to be tracked separately: std::max(peak, NaN) returns peak, so the peak
            // limits alone would miss it.
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
            sum += double(v) * v;
        }
        // The divisor is at least 1, so an empty clip gives an RMS of 0 and fails the limits
        // instead of dividing by zero.
        const double rms = std::sqrt(sum / double(std::max<int64_t>(1, clip->samples())));
        ASSERT_TRUE(finite);
        EXPECT_LT(peak, 0.97f);
        EXPECT_GT(peak, 0.3f);
        if (library->IsMusic(name)) {
            EXPECT_GE(clip->length(), 8.0f);
            EXPECT_LE(clip->length(), 20.0f);
            EXPECT_GT(rms, 0.08);
            EXPECT_NE(library->title(name), name);
        } else {
            EXPECT_GT(clip->length(), 0.03f);
            EXPECT_LT(clip->length(), 4.0f);
            EXPECT_GT(rms, 0.03);
        }
    }
}

// Rendering side by side gives the very samples of a render on its own, once per name.
TEST_F(SoundRecipesTest, PreparedClipsAreTheRenderedOnesAndCached) {
    engine::SoundLibrary own = engine::SoundLibrary::LoadFolder(ZARNOTH_TEST_SOUNDS_DIR);
    // An unknown name and a repeated one are included on purpose: Prepare must accept both without
    // throwing or adding a sound.
    const std::vector<std::string> names = {"click_forward", "menuSound", "no_such_sound",
                                            "click_forward", "win_battle_sound"};
    own.Prepare(names);
    EXPECT_FALSE(own.Has("no_such_sound"));
    for (const char* name : {"click_forward", "menuSound", "win_battle_sound"}) {
        SCOPED_TRACE(name);
        const engine::AudioClipPtr prepared = own.Get(name);
        // Compares pointers, so a second Get must return the same clip and not an equal copy.
        EXPECT_EQ(own.Get(name), prepared);
        EXPECT_EQ(prepared->floatData(), own.Render(name)->floatData());
    }
}

}  // namespace
