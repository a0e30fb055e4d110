/*
 * Pins down how AnimationCurve evaluates between, on and outside its keys, and how AnimationClip
 * gathers curves into tracks. The curves are small enough to check by hand, and none of these
 * tests needs a running engine. Bad input is part of the contract: constructors and setters throw,
 * while AddKey answers -1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HermiteSegmentUsesValuesAndTangents) {
    // Flat tangents: the ease curve 3s^2 - 2s^3. Slope tangents: a straight line.
    AnimationCurve ease({{0, 0, 0, 0}, {2, 10, 0, 0}});
    // Here s is the share of the segment, not the time: time 1 of 2 gives s = 0.5 and half of 10,
    // and time 0.5 gives s = 0.25 and 10 * 0.15625 = 1.5625.
    EXPECT_FLOAT_EQ(ease.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f));
    AnimationCurve line({{0, 0, 5, 5}, {2, 10, 5, 5}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.5f);
    // An overshooting out-tangent bends the segment above the straight line.
    AnimationCurve bent({{0, 0, 0, 20}, {1, 1, 0, 0}});
    // The out-tangent of 20 adds 20 * 0.140625 = 2.8125 at s = 0.25 to the ease value 0.15625,
    // about 2.97 in all.
    EXPECT_GT(bent.Evaluate(0.25f), 1.0f);
}

TEST(AnimationCurve, ClampsOutsideItsKeys) {
    AnimationCurve c = AnimationCurve::Linear(1, 3, 2, 7);
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 7);
    EXPECT_FLOAT_EQ(c.Evaluate(100), 7);
    // A NaN time takes the first key's value, so it cannot spread into a pose.
    EXPECT_FLOAT_EQ(c.Evaluate(NAN), 3);
    // A curve without keys is valid and gives 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4);
}

TEST(AnimationCurve, HelpersThroughSeveralPoints) {
    AnimationCurve line = AnimationCurve::Linear({{0, 0}, {1, 2}, {3, -2}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    // Halfway between (1, 2) and (3, -2).
    EXPECT_FLOAT_EQ(line.Evaluate(2), 0);
    AnimationCurve step = AnimationCurve::Stepped({{0, 1}, {0.5f, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.49f), 1);
    // A step takes its new value exactly at the key and holds it until the next one.
    EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0);
    AnimationCurve smooth = AnimationCurve::Smooth({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(1), 1);
    // Lower on both sides of the middle key: the smooth curve peaks there without overshooting 1.
    EXPECT_LT(smooth.Evaluate(0.9f), 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), smooth.Evaluate(1.5f));
}

TEST(AnimationCurve, KeysAreSortedAndBadKeysRefused) {
    AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
    // AddKey returns the key's index in time order, here between 0 and 1.
    EXPECT_EQ(c.AddKey(0.5f, 4), 1);
    EXPECT_EQ(c.AddKey(0.5f, 6), 1);  // same time replaces
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 6);
    EXPECT_EQ(c.AddKey(NAN, 1), -1);
    EXPECT_EQ(c.AddKey(1, INFINITY), -1);
    EXPECT_EQ(c.length(), 3);
    // The constructor refuses two keys at one time, although AddKey replaces the earlier one.
    EXPECT_THROW(AnimationCurve({{0, 0, 0, 0}, {0, 1, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{INFINITY, 0, 0, 0}}), std::invalid_argument);
}

TEST(AnimationClip, LengthFollowsCurvesUntilSetAndPropertiesParse) {
    AnimationClip clip("walk", engine::WrapMode::Loop);
    clip.SetCurve("Body", "localPosition.y", AnimationCurve::Linear(0, 0, 0.8f, 1));
    clip.SetCurve("Body", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1.2f, 1));
    clip.SetCurve("", "RectTransform.anchoredPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    // The latest end among the curves: 0.8, 1.2 and 1.
    EXPECT_FLOAT_EQ(clip.length(), 1.2f);
    // One track per path: both "Body" curves share the first.
    ASSERT_EQ(clip.tracks().size(), 2u);
    const auto& body = clip.tracks()[0];
    EXPECT_EQ(body.path, "Body");
    EXPECT_GE(body.position[1], 0);
    EXPECT_GE(body.euler[0], 0);
    // Each axis holds a curve index, and -1 marks an axis without a curve.
    EXPECT_EQ(body.position[0], -1);
    ASSERT_EQ(clip.tracks()[1].floats.size(), 1u);
    EXPECT_EQ(clip.tracks()[1].floats[0].first, "RectTransform.anchoredPosition.x");
    const unsigned before = clip.version();
    clip.SetCurve("Body", "localPosition.y", AnimationCurve::Constant(0, 0.5f, 2));
    // The version has to rise even when a curve is only replaced, as it is the sign that a clip
    // was edited.
    EXPECT_GT(clip.version(), before);
    EXPECT_EQ(clip.tracks().size(), 2u);
    clip.SetLength(3);
    EXPECT_FLOAT_EQ(clip.length(), 3);
    EXPECT_THROW(clip.SetLength(-1), std::invalid_argument);
    EXPECT_THROW(clip.SetLength(NAN), std::invalid_argument);
    EXPECT_THROW(clip.SetCurve("", "", AnimationCurve()), std::invalid_argument);
}
