/*
 * Checks that random draws stay within their ranges and that equal seeds repeat, both by sampling
 * many draws and by giving MapRange the smallest and largest 32-bit draw directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, IntegerRangeExcludesItsUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    std::set<int> mirrored;
    // With the bounds swapped, the first argument is still the inclusive one: Range(3, 0) gives 3,
    // 2 and 1 but not 0.
    for (int i = 0; i < 2000; ++i) mirrored.insert(Random::Range(3, 0));
    EXPECT_EQ(mirrored, (std::set<int>{1, 2, 3}));
}

TEST(RandomTest, RangesReachTheirBoundsAtTheExtremeDraws) {
    EXPECT_EQ(RandomGenerator::MapRange(0, 4, 0u), 0);
    // Integers stop at 3 even on the largest draw, while the float overload below reaches its
    // upper bound exactly.
    EXPECT_EQ(RandomGenerator::MapRange(0, 4, 0xFFFFFFFFu), 3);
    EXPECT_EQ(RandomGenerator::MapRange(-3, -1, 0xFFFFFFFFu), -2);
    EXPECT_EQ(RandomGenerator::MapRange(3, 0, 0u), 1);
    EXPECT_EQ(RandomGenerator::MapRange(3, 0, 0xFFFFFFFFu), 3);
    EXPECT_EQ(RandomGenerator::MapRange(-2.0f, 3.0f, 0u), -2.0f);
    EXPECT_EQ(RandomGenerator::MapRange(-2.0f, 3.0f, 0xFFFFFFFFu), 3.0f);
    EXPECT_EQ(RandomGenerator::MapRange(0.9f, 1.1f, 0xFFFFFFFFu), 1.1f);
    RandomGenerator g(1);
    for (int i = 0; i < 10000; ++i) {
        float v = g.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    RandomGenerator a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // One difference in 100 draws is enough, since two seeds may agree at single positions.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
