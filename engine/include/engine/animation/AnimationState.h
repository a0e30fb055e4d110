#pragma once

#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Animation;

// One named clip of a player and how it plays: its time, speed, weight and whether it
// plays at all. A state belongs to its player and lives until its clip is removed.
class AnimationState {
  public:
    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }

    // Seconds into the clip. Grows by speed × the frame's game time while enabled and
    // is not wrapped (a looping state's time passes its length; the pose wraps).
    float time() const { return time_; }
    void SetTime(float seconds);
    // time ÷ length (0 for a clip of no length).
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    // 1 plays forward at normal pace, 0 holds the pose, negative plays backward.
    // A change applies from the moment it is made.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    // Share of the pose (0..1). Setting it cancels a running fade of this state.
    float weight() const { return weight_; }
    void SetWeight(float weight);
    // An enabled state advances and contributes its weight. Disabling it cancels its fade
    // but keeps its time; Animation::Stop also rewinds.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    float length() const;
    // Starts as the clip's wrap mode.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

  private:
    friend class Animation;
    AnimationState(std::string name, AnimationClipPtr clip);
    // The clip time the pose is read at, after wrapping `time`.
    float WrappedTime() const;

    std::string name_;
    AnimationClipPtr clip_;
    float time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    bool enabled_ = false;
    WrapMode wrapMode_;
    // A fade moves the weight towards fadeTarget_ at fadeRate_ per second; a fade out
    // started by a cross-fade stops the state when it reaches 0.
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;
    // A Once state that reached its end this frame: it shows the end pose, then stops.
    bool finishing_ = false;
};

}  // namespace engine
