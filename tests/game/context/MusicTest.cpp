/*
 * Checks the music and effects players of the context: which clip plays, how loud it is and how a
 * fade ends. The volume heard is a product of the player's chosen volume, the limiter and, during
 * a fade, a falling factor kept in the context's state. The tests start tracks through CTools, let
 * game time run, then compare the audio source with that state.
 */
#include <gtest/gtest.h>

#include <set>

#include "ContextFixture.h"
#include "engine/audio/AudioSource.h"
#include "persistence/PersistenData.h"

namespace {

using zarnoth::CTools;

class MusicTest : public context_test::ContextTest {};

TEST_F(MusicTest, TheContextHasItsTracksAndSounds) {
    ASSERT_GE(CTools::musics().size(), 6u);
    for (const auto& track : CTools::musics()) {
        EXPECT_NE(track.clip, nullptr);
        EXPECT_FALSE(track.name.empty());
    }
    EXPECT_NE(CTools::menuSound(), nullptr);
    EXPECT_NE(Context().click_forward, nullptr);
    EXPECT_NE(Context().win_battle_sound, nullptr);
    // The maps are expected to have one entry for each placer state type.
    EXPECT_EQ(Context().maps.size(), static_cast<size_t>(zarnoth::placerStateTypeCount));
}

TEST_F(MusicTest, AnIndexOutOfRangePlaysARandomTrack) {
    const auto& musics = CTools::musics();
    const int count = static_cast<int>(musics.size());
    CTools::PlayMusic(1);
    EXPECT_EQ(CTools::audioSource()->clip(), musics[1].clip);
    EXPECT_TRUE(CTools::audioSource()->isPlaying());
    // No settings record yet: the default music volume.
    EXPECT_FLOAT_EQ(CTools::audioSource()->volume(), 0.8f * CTools::state().musicLimiter);

    std::set<const engine::AudioClip*> played;
    for (int i = 0; i < 40; ++i) {
        // Even turns pass the track count and odd turns pass -1, the nearest invalid index on
        // either side of the valid range.
        CTools::PlayMusic(i % 2 ? -1 : count);
        const engine::AudioClip* clip = CTools::audioSource()->clip().get();
        bool isTrack = false;
        for (const auto& t : musics) isTrack |= t.clip.get() == clip;
        ASSERT_TRUE(isTrack);
        played.insert(clip);
    }
    // One fixed fallback track for each side would give at most two clips, so a third proves that
    // the choice varies.
    EXPECT_GT(played.size(), 2u);
}

TEST_F(MusicTest, AFadeOutStopsTheMusicUnlessANewClipStarts) {
    zarnoth::PersistenData::records().settings = zarnoth::SavedSettings{};
    zarnoth::PersistenData::records().settings->musicVolume = 0.5f;
    CTools::PlauMusicByClip(CTools::musics()[0].clip);
    engine::AudioSource* music = CTools::audioSource();
    EXPECT_FLOAT_EQ(music->volume(), 0.5f * CTools::state().musicLimiter);

    CTools::SetMusicVolum(1);
    Run(0.5f);
    EXPECT_NEAR(CTools::state().musicvolume, 0.5f, 0.03f);
    // Halfway through, the factor is about 0.5, so with the chosen volume of 0.5 the source plays
    // at about a quarter of the limiter.
    EXPECT_NEAR(music->volume(), CTools::state().musicvolume * 0.5f * CTools::state().musicLimiter,
                1e-6f);
    // That makes 1.1 seconds in all, past the end of the one-second fade.
    Run(0.6f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(CTools::state().musicFading);

    CTools::PlauMusicByClip(CTools::musics()[1].clip);
    CTools::SetMusicVolum(1);
    Run(0.3f);
    // Starting a clip 0.3 seconds into the fade must cancel it. The run that follows goes past the
    // moment the fade would have stopped the music, and the factor must be back at 1.
    CTools::PlauMusicByClip(CTools::musics()[2].clip);
    Run(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip(), CTools::musics()[2].clip);
    EXPECT_EQ(CTools::state().musicvolume, 1);
}

TEST_F(MusicTest, ThePlayersAreMadeOnceOnTheContext) {
    engine::AudioSource* music = CTools::audioSource();
    engine::AudioSource* effects = CTools::effectsSource();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_NE(music, effects);
    EXPECT_EQ(CTools::audioSource(), music);
    EXPECT_TRUE(music->loop());
    EXPECT_FALSE(effects->loop());
    EXPECT_FLOAT_EQ(effects->volume(), 0.7f);
    EXPECT_EQ(music->gameObject(), Context().gameObject());
    CTools::PlayOneShotforward();
    EXPECT_TRUE(effects->isPlaying());
}

}  // namespace
