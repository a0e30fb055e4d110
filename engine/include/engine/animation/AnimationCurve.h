#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per second); an infinite tangent on
// either side of a segment holds the segment's first value until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A float over time: cubic Hermite segments between keys, held at the first and last
// key's values outside them. An empty curve reads 0.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; throws std::invalid_argument on a non-finite time or value,
    // or on two keys at the same time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line between two points (one segment).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Straight lines through the given (time, value) points.
    static AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points);
    // The same value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Holds each value until the next point (flags such as an object's active state).
    static AnimationCurve Stepped(std::initializer_list<std::pair<float, float>> points);
    // Smooth through the given points: Catmull-Rom slopes, flat at both ends.
    static AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> points);

    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index, replacing a key at the same
    // time; -1 (and no change) for a non-finite time or value.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    // Time of the last key (0 when empty).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
