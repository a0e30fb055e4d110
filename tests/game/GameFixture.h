#pragma once

#include <memory>

#include "EngineFixture.h"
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

    std::unique_ptr<zarnoth::GameSession> session;
};

}  // namespace testing_support
