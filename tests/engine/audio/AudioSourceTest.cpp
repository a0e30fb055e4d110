/*
 * Steps a simulated game frame by frame and checks what audio sources report: whether they play,
 * how far along they are, and the gain and velocity passed to the backend. Playback in the first
 * fixture advances by 1/60 s a Step, so expected times are frame counts divided by 60. A second
 * fixture installs a recording backend instead; parameters reach it during a Step, so its test
 * steps before reading them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestClips.h"
#include "EngineFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using engine::AudioSource;

class AudioSourceTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::audio::Install(*engine, true);
    }
    // Play on awake is switched off before the clip is set, so the source stays silent until a
    // test starts it.
    AudioSource* NewSource(engine::AudioClipPtr clip) {
        auto* go = engine::GameObject::Create("speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }
};

TEST_F(AudioSourceTest, StateFollowsPlayPauseAndStop) {
    AudioSource* s = NewSource(audio_test::Tone(1.0f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // 15 frames make 0.25 s. The 30 frames stepped while paused add nothing, and the 6 after
    // UnPause bring the position to 21 / 60 = 0.35 s.
    Step(15);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Step(30);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    s->UnPause();
    Step(6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.35f, 1e-3f);
    s->Play();  // restarts from the beginning
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

// A clip that does not loop ends after its length divided by the pitch, in frames.
TEST_F(AudioSourceTest, ClipEndsAfterItsLengthScaledByPitch) {
    struct Case {
        float pitch;
        int lastPlayingFrame;  // frames of 1/60 s
    };
    // Half a second is 30 frames at pitch 1, 15 at pitch 2 and 60 at pitch 0.5. Still playing one
    // frame earlier and over on the next pins the end to an exact frame.
    for (const Case c : {Case{1.0f, 29}, Case{2.0f, 14}, Case{0.5f, 59}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = NewSource(audio_test::Tone(0.5f));
        s->SetPitch(c.pitch);
        s->Play();
        Step(c.lastPlayingFrame);
        EXPECT_TRUE(s->isPlaying());
        Step(1);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndPlaysOnThroughAPausedGame) {
    AudioSource* s = NewSource(audio_test::Tone(0.5f));
    s->SetLoop(true);
    s->Play();
    // A time scale of 0 freezes game time, so the position can only move if audio follows real
    // time. After 0.7 s the 0.5 s clip has wrapped once, leaving 0.2 s.
    engine::Time::SetTimeScale(0);
    Step(42);  // 0.7 s of real time
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithIt) {
    AudioSource* s = NewSource(audio_test::Tone(2.0f));
    s->PlayOneShot(audio_test::Tone(0.25f), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    Step(16);
    EXPECT_FALSE(s->isPlaying());  // the shot is over; the clip never played

    s->Play();
    s->PlayOneShot(audio_test::Tone(0.25f));
    Step(20);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 20.0f / 60.0f, 1e-3f);  // the shot did not restart the clip
    // This one-second shot is stopped before a frame passes, so it cannot have run out by itself.
    s->PlayOneShot(audio_test::Tone(1.0f));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto* go = engine::GameObject::Create("music");
    // The object is inactive while the component is added, so the clip is in place before the
    // source is first enabled. The test relies on play on awake being on by default.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(audio_test::Tone(1.0f));
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(engine::Log::Contains("cannot play a disabled audio source"));
}

// Up to minDistance the gain is 1. Beyond it the logarithmic mode gives 1.8 / 3.6 = 0.5 and stops
// falling at maxDistance, while the linear mode drops evenly to 0: (25 - 13.4) / (25 - 1.8) = 0.5.
TEST(DistanceAttenuationTest, FollowsTheRolloffRule) {
    using engine::AudioRolloffMode;
    struct Case {
        AudioRolloffMode mode;
        float distance, gain;
    };
    // minDistance 1.8, maxDistance 25, as the heads' sources use.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1.8f, 1.0f},
        {AudioRolloffMode::Logarithmic, 3.6f, 0.5f},
        {AudioRolloffMode::Logarithmic, 25.0f, 1.8f / 25.0f},
        {AudioRolloffMode::Logarithmic, 100.0f, 1.8f / 25.0f},
        {AudioRolloffMode::Linear, 1.8f, 1.0f},
        {AudioRolloffMode::Linear, 13.4f, 0.5f},
        {AudioRolloffMode::Linear, 25.0f, 0.0f},
        {AudioRolloffMode::Linear, 40.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(engine::DistanceAttenuation(c.mode, 1.8f, 25.0f, c.distance), c.gain, 1e-5f);
    }
}

// Records what the audio system hands its backend.
class SpyBackend final : public engine::AudioBackend {
  public:
    std::string name() const override { return "spy"; }
    int CreateVoice() override { return ++voices; }
    void DestroyVoice(int) override {}
    void Start(int, const engine::AudioClipPtr&, float) override {}
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    // Keeps just the latest parameters, whatever the voice, so a test reading them should have a
    // single source playing.
    void SetParams(int, const engine::VoiceParams& p) override { params = p; }
    engine::VoiceState state(int) const override { return engine::VoiceState::Playing; }
    float time(int) const override { return 0; }
    void SetTime(int, float) override {}
    void SetListener(const engine::ListenerParams& l) override { listener = l; }
    void Advance(double) override {}

    int voices = 0;
    engine::VoiceParams params;
    engine::ListenerParams listener;
};

class AudioSpyTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto spy = std::make_unique<SpyBackend>();
        // The raw pointer must be taken before the move empties the local, which hides the member
        // of the same name.
        this->spy = spy.get();
        engine::audio::Install(*engine, std::move(spy));
    }
    SpyBackend* spy = nullptr;
};

TEST_F(AudioSpyTest, SpatialSourceGainFollowsDistanceBlendAndMasterVolume) {
    auto* ears = engine::GameObject::Create("camera");
    ears->AddComponent<engine::AudioListener>();
    ears->transform()->SetPosition({0, 0, 1});
    auto* head = engine::GameObject::Create("head");
    head->transform()->SetPosition({0, 0, 4.6f});  // 3.6 from the listener
    auto* s = head->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(audio_test::Tone(1.0f));
    s->SetVolume(0.8f);
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(1.8f);
    s->SetMaxDistance(25.0f);
    s->Play();
    engine::AudioListener::SetVolume(0.3f);
    Step();
    // Volume 0.8 times 1.8 / 3.6 for the distance gives 0.4. The master volume of 0.3 is not in
    // it, because it goes to the listener's gain and would otherwise count twice.
    EXPECT_NEAR(spy->params.gain, 0.4f, 1e-5f);
    EXPECT_TRUE(spy->params.spatial);
    EXPECT_FLOAT_EQ(spy->listener.gain, 0.3f);

    s->SetSpatialBlend(0.5f);  // half of the gain stays whole
    Step();
    EXPECT_NEAR(spy->params.gain, 0.8f * (0.5f + 0.5f * 0.5f), 1e-5f);

    head->transform()->SetPosition({0, 0, 4.6f + 0.5f});  // moved 0.5 in one frame
    s->SetDopplerLevel(0);
    Step();
    EXPECT_EQ(spy->params.velocity, engine::Vector3());
    s->SetDopplerLevel(1);
    // Another 0.5 in one frame of 1/60 s is a speed of 30 a second.
    head->transform()->SetPosition({0, 0, 4.6f + 1.0f});
    Step();
    EXPECT_NEAR(spy->params.velocity.z, 30.0f, 1e-2f);
}

// Outside headless runs the game asks for a device; with none (or the null driver
// of the test environment) it still gets a working audio system.
class AudioInstallTest : public testing_support::EngineTest {};

TEST_F(AudioInstallTest, ForAWindowAlwaysGivesAWorkingSystem) {
    engine::AudioSystem* system = engine::audio::Install(*engine, false);
    const std::string backend = system->backend().name();
    // The null backend is accepted only together with the logged reason, so a silent fallback
    // fails.
    EXPECT_TRUE(backend == "openal" ||
                (backend == "null" && engine::Log::Contains("Sound is off: no sound device (")))
        << backend;
    auto* s = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->SetClip(audio_test::Tone(0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioWithoutSystemTest, SourceStaysSilentAndSaysWhy) {
    // Clearing the capture first ensures that the message found below was logged by this test.
    engine::Log::ClearCapture();
    engine::Engine e;
    auto* s = engine::GameObject::Create("lonely")->AddComponent<AudioSource>();
    s->SetClip(audio_test::Tone(0.5f));
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(engine::Log::Contains("no audio system installed"));
}

}  // namespace
