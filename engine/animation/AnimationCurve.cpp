/*
 * Holds keyframes and interpolates between them with cubic Hermite segments. The constructor and
 * AddKey keep the keys finite, sorted by time and free of duplicate times, which Evaluate's binary
 * search and the slope divisions rely on. Linear, Stepped and Smooth first build a curve with flat
 * tangents, then fill in tangents on the sorted keys.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

bool ValidKey(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value);
}

std::vector<Keyframe> PointsToKeys(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [t, v] : points) keys.push_back({t, v, 0, 0});
    return keys;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Checked before sorting, because a NaN time would break the ordering std::sort requires.
    for (const Keyframe& k : keys_)
        if (!ValidKey(k))
            throw std::invalid_argument("animation curve: key at time " + std::to_string(k.time) +
                                        " has a non-finite time or value");
    std::sort(keys_.begin(), keys_.end(),
              [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (size_t i = 1; i < keys_.size(); ++i)
        if (keys_[i].time == keys_[i - 1].time)
            throw std::invalid_argument("animation curve: two keys at time " +
                                        std::to_string(keys_[i].time));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    return Linear({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Linear(std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve c(PointsToKeys(points));
    auto& k = c.keys_;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        const float slope = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return c;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    // Two keys at one time would make the constructor throw, so an empty span becomes a single
    // key.
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, value, 0, 0}});
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Stepped(std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve c(PointsToKeys(points));
    // Evaluate reads an infinite tangent as a step, so each value holds until the next key.
    for (Keyframe& k : c.keys_) k.inTangent = k.outTangent = INFINITY;
    return c;
}

AnimationCurve AnimationCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve c(PointsToKeys(points));
    auto& k = c.keys_;
    // Each inner key takes the slope between its two neighbours; the end keys keep tangent 0. For
    // (0,0), (1,4), (3,6) the middle key gets (6 - 0) / (3 - 0) = 2.
    for (size_t i = 1; i + 1 < k.size(); ++i) {
        const float slope = (k[i + 1].value - k[i - 1].value) / (k[i + 1].time - k[i - 1].time);
        k[i].inTangent = k[i].outTangent = slope;
    }
    return c;
}

// Returns the key's index, or -1 with the curve unchanged if the key is not finite. A key at an
// existing time replaces the old one; an insertion shifts the indices of later keys.
int AnimationCurve::AddKey(Keyframe key) {
    if (!ValidKey(key)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        *it = key;
    else
        it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN reads the first key
    // Returning here also guarantees that upper_bound below finds a key, so *it is valid.
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the segment is [hi - 1, hi].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are in value per unit of time, so span rescales them to s, which runs from 0 to 1.
    // With keys (0,0) and (1,10), time 0.25 gives 1.5625 for flat tangents and 2.5 when both
    // tangents are 10.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
