#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/PostProcessing.h"

namespace {

// The blur spans one short exposure: full strength up to a 60 fps frame, then in proportion
// less, so a frame of 125 ms (8 fps) blurs an eighth as much of its motion as a fast one.
TEST(MotionBlurStrength, ShrinksWithTheFrameTimeAndNeverGrowsPastTheLayers) {
    const struct {
        float frameSeconds;
        float strength;
    } cases[] = {
        {0.0f, 0.6f},          {1.0f / 144, 0.6f}, {1.0f / 60, 0.6f},
        {1.0f / 30, 0.3f},     {0.040f, 0.25f},    {0.125f, 0.08f},
        {1.0f, 0.01f},         {-1.0f, 0.6f},      {std::numeric_limits<float>::infinity(), 0.0f},
        {std::nanf(""), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::MotionBlurStrength(0.6f, c.frameSeconds), c.strength, 1e-4f)
            << c.frameSeconds;
}

}  // namespace
