/*
 * Renders the real OpenAL mix into a buffer and compares the loudness of its left and right
 * channels. Two clocks matter: Step hands changed volumes and positions to the backend, while Mix
 * renders samples and so moves playback on. A test therefore changes something, steps, mixes a
 * short stretch to get past the transition, and measures the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioTestClips.h"
#include "EngineFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace {

// OpenAL mixing into memory: the real backend, no sound card.
class OpenALLoopbackTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        auto backend = engine::CreateOpenALLoopbackBackend(44100, &why);
        // Skipping in SetUp also keeps the test body from running, so the pointers left null are
        // not used.
        if (!backend) GTEST_SKIP() << why;
        system = engine::audio::Install(*engine, std::move(backend));
        ears = engine::GameObject::Create("camera");
        ears->AddComponent<engine::AudioListener>();
    }
    engine::AudioSource* NewSource(engine::Vector3 position) {
        auto* go = engine::GameObject::Create("speaker");
        go->transform()->SetPosition(position);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->SetPlayOnAwake(false);
        // Looping keeps the tone sounding however much is mixed. At 440 Hz half a second holds 220
        // whole periods, so the wrap makes no click.
        s->SetLoop(true);
        s->SetClip(audio_test::Tone(0.5f));
        return s;
    }
    struct Levels {
        double left = 0, right = 0;
    };
    // RMS of each channel over `frames` mixed frames.
    Levels Mix(int frames) {
        // The mix is interleaved stereo, left at 2i and right at 2i + 1. The sums are divided by
        // `frames`, which must be positive.
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(system->backend().RenderMix(out.data(), frames));
        Levels l;
        for (int i = 0; i < frames; ++i) {
            l.left += double(out[2 * i]) * out[2 * i];
            l.right += double(out[2 * i + 1]) * out[2 * i + 1];
        }
        l.left = std::sqrt(l.left / frames);
        l.right = std::sqrt(l.right / frames);
        return l;
    }
    engine::AudioSystem* system = nullptr;
    engine::GameObject* ears = nullptr;
};

TEST_F(OpenALLoopbackTest, PlayingClipIsMixedAndStopSilencesIt) {
    EXPECT_EQ(Mix(4410).left, 0.0);
    engine::AudioSource* s = NewSource({});
    s->Play();
    Step();
    const Levels playing = Mix(4410);
    EXPECT_GT(playing.left, 0.05);
    EXPECT_GT(playing.right, 0.05);
    EXPECT_TRUE(s->isPlaying());
    // 4410 frames at 44.1 kHz are 0.1 s of playback.
    EXPECT_GT(s->time(), 0.09f);

    engine::AudioListener::SetVolume(0.5f);
    Step();
    Mix(1024);  // the gain change glides in over a few hundred samples
    EXPECT_NEAR(Mix(4410).left / playing.left, 0.5, 0.05);

    s->Stop();
    Mix(1024);
    EXPECT_LT(Mix(4410).left, 1e-4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(OpenALLoopbackTest, OneShotEndsWithItsClip) {
    engine::AudioSource* s = NewSource({});
    s->PlayOneShot(audio_test::Tone(0.1f));
    EXPECT_TRUE(s->isPlaying());
    // 0.2 s is twice the length of the shot. The source is set to loop, yet this must not apply to
    // its one-shots.
    Mix(44100 / 5);
    EXPECT_FALSE(s->isPlaying());
}

// The world is left-handed: +X is to the right of a listener looking along +Z.
TEST_F(OpenALLoopbackTest, SourceOnTheRightIsLouderOnTheRight) {
    engine::AudioSource* s = NewSource({3, 0, 0});
    s->SetSpatialBlend(1.0f);
    s->Play();
    Step();
    Mix(1024);
    const Levels right = Mix(4410);
    EXPECT_GT(right.right, right.left * 1.5);

    // Turning the listener, not the source, shows that its orientation reaches the mix too.
    ears->transform()->SetLocalEulerAngles({0, 180, 0});  // now facing -Z
    Step();
    Mix(1024);
    const Levels turned = Mix(4410);
    EXPECT_GT(turned.left, turned.right * 1.5);
}

}  // namespace
