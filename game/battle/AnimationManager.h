#pragma once

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace zarnoth {

// How a game session's animation drivers treat distant parts.
struct AnimationLod {
    // Camera distance beyond which stepped mode is used.
    float lodDistance = 15;
    bool useLoddedAnimations = true;
    // The spread of the near parts' checks. Its own generator: where the camera stands
    // and what the animation shows must not change the draws a battle is decided by.
    engine::RandomGenerator lodRandom;
};

// The animation driver of a body or a head: plays, cross-fades and delays the
// part's clips, refuses to animate a dead or ragdolled unit, and samples distant
// parts at a low rate ("stepped mode") instead of playing them every frame.
class AnimationManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Animation> animationCom;
    // The clip last asked for.
    engine::AnimationClipPtr animationClip;
    // Game time of the next level-of-detail check.
    float updateTime = 0;
    // Stepped mode: the clip is not played but sampled at intervals.
    bool flagstate = false;

    // The level of detail of the session the running engine belongs to.
    static AnimationLod& lod();

    // The object's animation player, added (culled by its renderers) when missing.
    engine::Animation* anim();
    bool playAnims();

    bool AddAnimationClip(const engine::AnimationClipPtr& animationClip);
    bool PlayAnimation(const engine::AnimationClipPtr& clip);
    bool FadeAnimaion(const engine::AnimationClipPtr& animationclip, float time);
    bool FadeAnimationDelayed(float delay, engine::AnimationClipPtr clip, float time);
    // True (and the player switched off) when the unit this part belongs to is dead
    // or ragdolled.
    bool IsAnimDead();

    // Seconds to the next level-of-detail check at camera distance `distance`;
    // `isFar` tells whether the part is sampled (stepped) there.
    static float GetLodInterval(float distance, bool& isFar);

    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine FadeLater(float delay, engine::AnimationClipPtr clip, float time);
    bool Refused(const engine::AnimationClipPtr& clip);
};

}  // namespace zarnoth
