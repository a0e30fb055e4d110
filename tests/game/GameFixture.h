#pragma once

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "session/GameSession.h"

namespace testing_support {

// The engine fixture with a fresh game session bound to its engine, as a run of the game
// has one.
class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        session = std::make_unique<zarnoth::GameSession>();
        EngineTest::SetUp();
        session->Bind(*engine);
    }
    void TearDown() override {
        EngineTest::TearDown();
        session.reset();
    }

    // Loads a scene straight away (no fade, no loading panel) and lets it start.
    void GoTo(const std::string& scene) {
        engine->LoadSceneAsync(scene);
        for (int i = 0; i < 10 && engine->activeSceneName() != scene; ++i) Step();
        Step();
        ASSERT_EQ(engine->activeSceneName(), scene);
    }

    // Steps frames of 1/60 s until `seconds` of unscaled time have passed.
    void Run(float seconds) {
        const float end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end - 1e-4f) Step();
    }

    std::unique_ptr<zarnoth::GameSession> session;
};

}  // namespace testing_support
