#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace testing_support {

// Every test gets a fresh engine (its screen, GUI, UI tables ... at their start values),
// a fresh data folder, a fixed random seed and an empty log capture.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Steps n headless frames of 1/60 s (or `seconds` each).
    void Step(int n = 1, double seconds = 1.0 / 60.0) { engine->RunFrames(n, seconds); }

    std::unique_ptr<engine::Engine> engine;
    std::filesystem::path dataDir;
};

}  // namespace testing_support
