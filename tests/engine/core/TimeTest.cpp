/*
 * Checks how frame times become game time: the number of fixed steps, the scaled and unscaled
 * clocks, and frame lengths taken from wall-clock readings. The step table gives each case a new
 * engine with a counting behaviour, feeds it the listed frames and compares the count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class FixedCounter : public Behaviour {
  public:
    int steps = 0;
    float lastDelta = 0;
    void FixedUpdate() override {
        ++steps;
        // Inside a fixed step deltaTime reports the length of the step, not of the frame.
        lastDelta = Time::deltaTime();
    }
};

class TimeTest : public testing_support::EngineTest {};

struct StepCase {
    const char* name;
    std::vector<double> frames;
    float fixedStep;
    float timeScale;
    int expectedSteps;
};

TEST_F(TimeTest, FixedStepsPerFrameFollowTheScaledFrameTime) {
    // Steps are the scaled time divided by the step length, with the rest kept: 0.05 s gives 2
    // steps and leaves 0.01 s, so a second such frame gives 3. The 16 steps of the hitch cover
    // 0.32 s of its 2 s.
    const StepCase cases[] = {
        {"a 0.05 s frame at a 0.02 s step", {0.05}, 0.02f, 1.0f, 2},
        {"the remainder carries over", {0.05, 0.05}, 0.02f, 1.0f, 5},
        {"sixty frames of 1/60 s", std::vector<double>(60, 1.0 / 60.0), 0.02f, 1.0f, 50},
        {"slow motion runs fewer steps", std::vector<double>(10, 0.1), 0.02f, 0.3f, 15},
        {"a shorter step in slow motion", std::vector<double>(10, 0.1), 0.006f, 0.3f, 50},
        {"paused", std::vector<double>(10, 0.1), 0.02f, 0.0f, 0},
        {"a long hitch is cut to the maximum frame", {2.0}, 0.02f, 1.0f, 16},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine = std::make_unique<Engine>();
        auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
        Time::SetFixedDeltaTime(c.fixedStep);
        Time::SetTimeScale(c.timeScale);
        for (double f : c.frames) engine->Frame(f);
        EXPECT_EQ(counter->steps, c.expectedSteps);
        // When no step ran, lastDelta is still 0 and there is nothing to compare.
        if (counter->steps > 0) {
            EXPECT_FLOAT_EQ(counter->lastDelta, c.fixedStep);
        }
    }
}

TEST_F(TimeTest, ClocksAdvanceScaledAndUnscaled) {
    Time::SetTimeScale(0.5f);
    Step(30, 0.1);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 3.0f, 1e-4f);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 30);
}

TEST(FrameClockTest, TurnsWallReadingsIntoFrameTimes) {
    FrameClock clock;
    EXPECT_EQ(clock.Advance(10.0), 0.0);
    EXPECT_DOUBLE_EQ(clock.Advance(10.016), 0.016);
    EXPECT_EQ(clock.Advance(9.0), 0.0) << "a clock that goes back gives no negative frame";
    // The backward reading became the new base: 9.5 - 9.0.
    EXPECT_DOUBLE_EQ(clock.Advance(9.5), 0.5);
}

}  // namespace
