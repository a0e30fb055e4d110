/*
 * Checks that the object returned by ContextServices::Get() passes requests on to the session's
 * context, and how it behaves when a session has none. The fixture tests compare its answers with
 * those of Context() and run routines through it across a scene change and a slow motion. The last
 * test binds bare sessions, where calls must return empty results and leave one log report per
 * session. That count is read from the captured log, so the capture has to be cleared before the
 * calls under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ContextFixture.h"
#include "core/ContextServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "session/GameSession.h"

namespace {

using zarnoth::ContextServices;
using zarnoth::ContextSound;

constexpr const char* kMissingWire = "no ContextServices handed down";

long MissingWireReports() {
    const auto& lines = engine::Log::Captured();
    return std::count_if(lines.begin(), lines.end(), [](const engine::Log::Entry& e) {
        return e.message.find(kMissingWire) != std::string::npos;
    });
}

class ContextServicesTest : public context_test::ContextTest {};

TEST_F(ContextServicesTest, TheFirstContextAnswersWithItsOwnAssetsAndRoutines) {
    ContextServices& services = ContextServices::Get();
    EXPECT_TRUE(services.HasContext());
    EXPECT_EQ(services.maps(), &Context().maps);
    EXPECT_EQ(services.gameCamera(), Context().gameCamera);
    EXPECT_EQ(services.enemyIcon(), Context().enemyIcon);
    EXPECT_EQ(services.removeEffect(), Context().removeEffect);
    for (const zarnoth::MaterialType type :
         {zarnoth::MaterialType::fire, zarnoth::MaterialType::water, zarnoth::MaterialType::air,
          zarnoth::MaterialType::rock})
        EXPECT_EQ(services.GetSpawnEffectByMaterialType(type),
                  Context().GetSpawnEffectByMaterialType(type));
    EXPECT_EQ(&services.musics(), &zarnoth::CTools::musics());

    // A routine handed to the context goes on across a scene change.
    bool ended = false;
    // The flag comes in as a parameter and not as a capture, so the suspended routine holds a
    // reference to the test's local and needs nothing from the lambda object.
    auto wait = [](bool& flag) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.5f};
        flag = true;
    };
    const engine::RoutineHandle handle = services.StartRoutine(wait(ended));
    EXPECT_TRUE(handle.running());
    GoTo("arena");
    // The wait is 0.5 s of real time, so 0.6 s is enough for it to finish if the scene change did
    // not stop it.
    Run(0.6f);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(MissingWireReports());
}

TEST_F(ContextServicesTest, TheSlowMotionOfTheServicesIsTheContexts) {
    ContextServices& services = ContextServices::Get();
    services.StartRoutine(services.SetTimeScale(0.5f, 0.25f));
    Step();
    EXPECT_LT(engine::Time::timeScale(), 1.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(ContextServicesUnwired, ASessionWithoutAContextSaysOnceWhichWireIsMissing) {
    engine::Engine engine;
    for (int run = 0; run < 2; ++run) {
        zarnoth::GameSession session;
        session.Bind(engine);
        // Clearing after Bind starts each run's count at zero. The second run must then reach 1 by
        // itself, which fails if the "already reported" mark outlives the first session.
        engine::Log::ClearCapture();
        ContextServices& services = ContextServices::Get();
        EXPECT_FALSE(services.HasContext());
        services.PlayOneShotforward();
        services.PlayOneShot(ContextSound::win_battle_sound);
        services.LoadLevelAsync("menu");
        EXPECT_EQ(services.maps(), nullptr);
        EXPECT_EQ(services.gameCamera(), nullptr);
        EXPECT_TRUE(services.musics().empty());
        EXPECT_FALSE(services.StartRoutine(engine::Routine{}).valid());
        // Each session reports its own missing wire, once.
        EXPECT_EQ(MissingWireReports(), 1) << "run " << run;
    }
}

}  // namespace
