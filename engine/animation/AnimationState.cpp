/*
 * Tracks the playback of one clip: time, speed, weight and a wrap mode that starts out as the
 * clip's own. time_ is stored unwrapped, and WrappedTime folds it into the clip's length on
 * demand. The float setters ignore non-finite input.
 */
#include "engine/animation/AnimationState.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

AnimationState::AnimationState(std::string name, AnimationClipPtr clip)
    : name_(std::move(name)), clip_(std::move(clip)), wrapMode_(clip_->wrapMode()) {}

void AnimationState::SetTime(float seconds) {
    if (std::isfinite(seconds)) time_ = seconds;
}

float AnimationState::length() const {
    return clip_->length();
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? time_ / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    SetTime(t * length());
}

void AnimationState::SetSpeed(float speed) {
    if (std::isfinite(speed)) speed_ = speed;
}

// Setting a weight directly cancels a running fade, along with the stop that was to follow it.
void AnimationState::SetWeight(float weight) {
    if (!std::isfinite(weight)) return;
    weight_ = weight < 0 ? 0.0f : weight;
    fading_ = false;
    stopWhenFaded_ = false;
}

void AnimationState::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        fading_ = false;
        stopWhenFaded_ = false;
    }
}

float AnimationState::WrappedTime() const {
    const float len = length();
    if (!(len > 0)) return 0.0f;
    switch (wrapMode_) {
        case WrapMode::Loop:
            return Mathf::Repeat(time_, len);
        case WrapMode::PingPong: {
            // Folds a cycle of twice the length back on itself: with length 2, time 3 gives 2 - |3
            // - 2| = 1.
            const float t = Mathf::Repeat(time_, 2 * len);
            return len - std::fabs(t - len);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return Mathf::Clamp(time_, 0.0f, len);
}

}  // namespace engine
