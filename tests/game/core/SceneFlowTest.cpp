/*
 * Checks the context's timed effects: slow motion, screen fades, scene loads, cut scene bars and
 * the damage flash. Each is started through CTools or the context, then frames are stepped and the
 * time scale, UI objects and state flags are compared with the expected course. The shared
 * question is what happens when an effect is requested again, cut short or refused while one is
 * under way. Starting an effect and advancing frames are separate, so most checks need a Step or
 * Run first.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContextFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "persistence/GameModeManager.h"

namespace {

using zarnoth::CTools;

class SceneFlowTest : public context_test::ContextTest {};

// The worked example: 2 seconds at 0.2, the same call again one second later.
TEST_F(SceneFlowTest, ASecondSlowMotionMovesTheEndAndTheLastStretchRampsUpLinearly) {
    const float start = engine::Time::unscaledTime();
    engine::RoutineHandle first = Context().StartCoroutine(Context().SetTimeScale(2, 0.2f));
    EXPECT_TRUE(first.running());
    Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), CTools::state().fixedScale * 0.2f);

    // The Step above already used part of the first second, so only the remainder is run and the
    // second call falls one second after `start`.
    Run(1 - (engine::Time::unscaledTime() - start));
    engine::RoutineHandle second = Context().StartCoroutine(Context().SetTimeScale(2, 0.2f));
    // The second call does not run beside the first. It ends at once after moving the shared end
    // time `ttime` to 1 + 2 = 3 s after the start, and the first routine carries on to that point.
    EXPECT_FALSE(second.running());
    EXPECT_NEAR(Context().ttime, start + 3, 0.02f);

    int rampFrames = 0;
    while (first.running()) {
        Step();
        const float remaining = Context().ttime - engine::Time::unscaledTime();
        // Once the routine has ended the time scale is back at 1 and the ramp formula no longer
        // applies, so the loop leaves before comparing.
        if (!first.running()) break;
        // The scale holds at 0.2 until 0.3 s remain, then climbs in a straight line to 1. With
        // 0.15 s left it is 0.2 + 0.8 * 0.5 = 0.6. Remaining time is measured on the unscaled
        // clock, which slow motion does not stretch.
        const float expected = remaining > 0.3f ? 0.2f : 0.2f + 0.8f * (0.3f - remaining) / 0.3f;
        ASSERT_NEAR(engine::Time::timeScale(), expected, 1e-5f) << "remaining " << remaining;
        ASSERT_NEAR(engine::Time::fixedDeltaTime(), CTools::state().fixedScale * expected, 1e-6f);
        if (remaining <= 0.3f) ++rampFrames;
    }
    EXPECT_NEAR(engine::Time::unscaledTime() - start, 3, 0.02f);
    // Makes sure the ramp was really sampled over many frames; a jump straight to 1 would
    // otherwise pass the loop.
    EXPECT_GE(rampFrames, 16);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), CTools::state().fixedScale);
}

TEST_F(SceneFlowTest, SlowMotionIsRefusedInMultiplayerAndSetTimeEndsItAtOnce) {
    zarnoth::GameModeManager::match().gameMode = zarnoth::GameModeType::Multiplayer;
    Context().StartCoroutine(Context().SetTimeScale(1.6f, 0.3f));
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1);

    zarnoth::GameModeManager::match().gameMode = zarnoth::GameModeType::Campaign;
    engine::RoutineHandle slow = Context().StartCoroutine(Context().SetTimeScale(1.6f, 0.3f));
    Step(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    CTools::SetTime();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The routine was still suspended when SetTime restored the scale. On its next frame it has to
    // stop without writing 0.3 back.
    Step();
    EXPECT_FALSE(slow.running());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), CTools::state().fixedScale);
}

TEST_F(SceneFlowTest, TwoFadeRequestsInOneFrameRunOneFade) {
    auto* cover = UiComponent<engine::Image>("fadeScreen");
    CTools::FadeScreenByColor(engine::Color::black());
    CTools::FadeScreenByColor(engine::Color::red());
    EXPECT_TRUE(Ui("fadeScreen")->activeSelf());
    EXPECT_TRUE(CTools::state().isFading);
    Run(0.05f);
    EXPECT_GT(cover->color.a, 0);
    EXPECT_LT(cover->color.a, 1);
    // Zero red shows that the black request won and the second one was dropped; a fade to red
    // would raise this channel.
    EXPECT_EQ(cover->color.r, 0);
    Run(0.3f);
    EXPECT_FALSE(CTools::state().isFading);
    EXPECT_EQ(cover->color, engine::Color::black());
    EXPECT_TRUE(Ui("fadeScreen")->activeSelf());
}

// A scene's routine that awaits a fade and goes away with its scene mid-fade.
class FadeWaiter : public engine::Behaviour {
  public:
    engine::Routine Wait() {
        // Awaiting the fade inside this routine ties it to the waiter's life, so destroying the
        // waiter stops the fade part-way.
        co_await CTools::instance()->FadeScreen(engine::Color::black(), engine::Color::clear());
    }
};

TEST_F(SceneFlowTest, AFadeCutShortWithItsSceneLetsTheNextFadeRun) {
    auto* waiter = engine::GameObject::Create("waiter")->AddComponent<FadeWaiter>();
    waiter->StartCoroutine(waiter->Wait());
    Step();
    ASSERT_TRUE(CTools::state().isFading);
    engine::Destroy(waiter->gameObject());
    Step();
    // The flag must be released even though the fade never reached its end. Left set, it would
    // make the next request count as a second fade and be dropped.
    EXPECT_FALSE(CTools::state().isFading);
    CTools::FadeScreenByColor(engine::Color::clear());
    Run(0.3f);
    EXPECT_EQ(UiComponent<engine::Image>("fadeScreen")->color, engine::Color::clear());
}

TEST_F(SceneFlowTest, LoadLevelAsyncChangesSceneBehindBlackAndTracksTheMenu) {
    // The fixture starts in the menu, so going to the arena first makes both loads real scene
    // changes.
    const std::pair<std::string, bool> cases[] = {{"arena", false}, {"menu", true}};
    for (const auto& [scene, onMenu] : cases) {
        CTools::LoadLevelAsync(scene);
        EXPECT_EQ(CTools::state().isOnMenu, onMenu) << scene;
        bool sawLoadingPanel = false;
        // The limit of 120 frames turns a load that never finishes into a failed assertion rather
        // than an endless loop. The panel is watched on every frame because it is up only during
        // the load.
        for (int i = 0; i < 120 && engine->activeSceneName() != scene; ++i) {
            Step();
            if (CTools::isloading()) sawLoadingPanel = true;
        }
        ASSERT_EQ(engine->activeSceneName(), scene);
        Step();
        EXPECT_TRUE(sawLoadingPanel);
        EXPECT_FALSE(CTools::isloading());
        EXPECT_FALSE(Ui("LoadingPanel")->activeSelf());
        // The new scene starts covered; its own content fades it back.
        EXPECT_TRUE(Ui("fadeScreen")->activeSelf());
        EXPECT_EQ(UiComponent<engine::Image>("fadeScreen")->color, engine::Color::black());
    }
}

TEST_F(SceneFlowTest, ALoadOfAnUnknownSceneLeavesTheLoadingPanelUp) {
    CTools::LoadLevelAsync("nowhere");
    // A failed load leaves the old scene active and the panel showing, with the scene's name in
    // the log.
    Run(1);
    EXPECT_EQ(engine->activeSceneName(), "menu");
    EXPECT_TRUE(CTools::isloading());
    EXPECT_TRUE(engine::Log::Contains("nowhere"));
}

TEST_F(SceneFlowTest, CutSceneBarsSlideInAndOut) {
    // Looks the bar up by child index on each call. The two bars mirror each other: bar 0 travels
    // from 30 to -30 while bar 1 ends at 30, and hiding reverses both.
    auto bar = [&](int i) {
        return Ui("cutscene")
            ->transform()
            ->GetChild(i)
            ->gameObject()
            ->GetComponent<engine::RectTransform>();
    };
    engine::RoutineHandle show = CTools::ShowCutScene();
    EXPECT_TRUE(Ui("cutscene")->activeSelf());
    EXPECT_FLOAT_EQ(bar(0)->anchoredPosition().y, 30);
    Step(2);
    EXPECT_LT(bar(0)->anchoredPosition().y, 30);
    EXPECT_GT(bar(0)->anchoredPosition().y, -30);
    Run(0.3f);
    EXPECT_FALSE(show.running());
    EXPECT_FLOAT_EQ(bar(0)->anchoredPosition().y, -30);
    EXPECT_FLOAT_EQ(bar(1)->anchoredPosition().y, 30);

    engine::RoutineHandle hide = CTools::HideCutScene();
    Run(0.3f);
    EXPECT_FALSE(hide.running());
    EXPECT_FLOAT_EQ(bar(0)->anchoredPosition().y, 30);
    EXPECT_FLOAT_EQ(bar(1)->anchoredPosition().y, -30);
    EXPECT_FALSE(Ui("cutscene")->activeSelf());
}

TEST_F(SceneFlowTest, ASecondHitRestartsTheOneFlashFromFullAlpha) {
    auto* flash = UiComponent<engine::Image>("damage");
    const int rumblesBefore = engine::Input::rumbleCount();
    CTools::Damage();
    Step();
    EXPECT_TRUE(flash->enabled());
    EXPECT_TRUE(CTools::inDamageEffect());
    Run(0.5f);
    // The flash fades from 1 to 0 in about a second, so half a second after the hit its alpha is
    // near 0.5.
    EXPECT_NEAR(flash->color.a, 0.5f, 0.03f);

    CTools::Damage();
    Step();
    EXPECT_NEAR(flash->color.a, 1.0f, 0.03f);
    // Each hit rumbles, including the one that restarts a running flash.
    EXPECT_EQ(engine::Input::rumbleCount(), rumblesBefore + 2);
    EXPECT_FLOAT_EQ(engine::Input::lastRumble().highFrequency, 1.0f);
    EXPECT_FLOAT_EQ(engine::Input::lastRumble().lowFrequency, 0);
    EXPECT_FLOAT_EQ(engine::Input::lastRumble().seconds, 0.1f);

    // This is about 1.1 s after the first hit but 0.6 s after the second, so the flash is still on
    // only if the second hit restarted it. Another 0.5 s passes the end of the restarted fade.
    Run(0.6f);
    EXPECT_TRUE(flash->enabled());
    Run(0.5f);
    EXPECT_FALSE(flash->enabled());
    EXPECT_EQ(flash->color.a, 0);
    EXPECT_FALSE(CTools::inDamageEffect());
}

}  // namespace
