/*
 * Plays a part's clips on an animation player that is found or added at first use. Play and fade
 * requests first pass Refused, and an accepted clip is remembered in animationClip. FixedUpdate
 * checks the camera distance at intervals it sets itself and switches between normal play and
 * stepped sampling through flagstate. The remembered clip lets it resume after either change.
 */
#include "battle/AnimationManager.h"

#include <algorithm>
#include <cmath>

#include "battle/AnimalBody.h"
#include "battle/UnitServices.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace zarnoth {

AnimationLod& AnimationManager::lod() {
    return SessionPart<AnimationLod>();
}

engine::Animation* AnimationManager::anim() {
    if (!animationCom) {
        engine::Animation* player = GetComponent<engine::Animation>();
        if (!player) {
            player = gameObject()->AddComponent<engine::Animation>();
            player->SetPlayAutomatically(false);
        }
        player->SetCullingType(engine::AnimationCullingType::BasedOnRenderers);
        animationCom = player;
    }
    return animationCom.get();
}

bool AnimationManager::playAnims() {
    engine::Animation* player = anim();
    return player && player->enabled();
}

bool AnimationManager::AddAnimationClip(const engine::AnimationClipPtr& clip) {
    engine::Animation* player = anim();
    if (!player || !clip) return false;
    // Clips are told apart by name, so a second clip with a name already in use is not added.
    if (player->GetState(clip->name())) return false;
    return player->AddClip(clip);
}

bool AnimationManager::IsAnimDead() {
    const AnimalBody* body = GetComponentInParent<AnimalBody>();
    // A part with no AnimalBody above it counts as not dead, so a head shown alone can still
    // animate.
    if (!body || (body->isAlive() && body->LifeState == LifeStateType::animated)) return false;
    if (engine::Animation* player = anim()) player->SetEnabled(false);
    return true;
}

bool AnimationManager::Refused(const engine::AnimationClipPtr& clip) {
    // IsAnimDead comes last because it also switches the player off; a null clip is turned down
    // without that effect.
    return !anim() || !clip || IsAnimDead();
}

bool AnimationManager::PlayAnimation(const engine::AnimationClipPtr& clip) {
    if (Refused(clip)) return false;
    animationClip = clip;
    // In stepped mode the clip is only remembered, and FixedUpdate samples it at a later check.
    // The request still returns true.
    if (!flagstate) anim()->Play(clip->name());
    return true;
}

bool AnimationManager::FadeAnimaion(const engine::AnimationClipPtr& animationclip, float time) {
    if (Refused(animationclip)) return false;
    animationClip = animationclip;
    if (!flagstate) anim()->CrossFade(animationclip->name(), time);
    return true;
}

bool AnimationManager::FadeAnimationDelayed(float delay, engine::AnimationClipPtr clip,
                                            float time) {
    if (Refused(clip)) return false;
    StartCoroutine(FadeLater(delay, std::move(clip), time));
    return true;
}

engine::Routine AnimationManager::FadeLater(float delay, engine::AnimationClipPtr clip,
                                            float time) {
    // The clip is held by value, so it outlives the wait. FadeAnimaion repeats the refusal check,
    // so a unit that died meanwhile does not start moving again.
    co_await engine::WaitForSeconds{delay};
    FadeAnimaion(clip, time);
}

float AnimationManager::GetLodInterval(float distance, bool& isFar) {
    AnimationLod& settings = lod();
    if (settings.useLoddedAnimations && distance > settings.lodDistance) {
        isFar = true;
        // With lodDistance 15, a camera 20 away gives log10(2.4) / 15, about 0.025 seconds, and
        // one 60 away about 0.068. Just past 15 the result falls below 0.01 and is clamped.
        const float interval = std::log10((distance - settings.lodDistance) / 5.0f + 1.4f) / 15.0f;
        return std::clamp(interval, 0.01f, 2.0f);
    }
    isFar = false;
    // Near parts need no sampling, so they only look again after 0.8 to 1.4 seconds; a part moving
    // away can take that long to enter stepped mode.
    return settings.lodRandom.Range(0.8f, 1.4f);
}

void AnimationManager::FixedUpdate() {
    const float now = engine::Time::time();
    if (now <= updateTime) return;
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the distance is 0, which is treated as near.
    const float distance =
        camera ? engine::Vector3::Distance(transform()->position(), camera->transform()->position())
               : 0.0f;
    bool isFar = false;
    const float interval = GetLodInterval(distance, isFar);
    updateTime = now + interval;
    UnitServices& services = UnitServices::Get();
    if (!services.AnimationsON()) return;
    engine::Animation* player = anim();
    if (!player) return;
    if (!player->enabled()) {
        player->SetEnabled(true);
        // PlayAnimation switches the player off again if the unit is dead or ragdolled, hence the
        // second enabled() check.
        if (animationClip) PlayAnimation(animationClip);
        if (!player->enabled()) return;
    }
    if (!isFar && flagstate) {
        // Cleared before the call, or PlayAnimation would only store the clip and not start it.
        flagstate = false;
        if (animationClip) PlayAnimation(animationClip);
    } else if (isFar && !flagstate) {
        flagstate = true;
        engine::AnimationState* state =
            animationClip ? player->GetState(animationClip->name()) : nullptr;
        if (state) {
            // Stop rewinds the state, so its time is saved and put back for sampling to go on from
            // the same pose.
            const float playTime = state->time();
            player->Stop();
            state->SetTime(playTime);
        } else {
            player->Stop();
        }
    }
    if (flagstate && animationClip && player->enabled() &&
        services.InFrontOfCamera(transform()->position())) {
        if (engine::AnimationState* state = player->GetState(animationClip->name())) {
            // The state is enabled at full weight only for this one Sample, then disabled so the
            // player does not advance it. Its time is moved by hand for the next check: an
            // interval of 0.025 adds 0.0325 seconds. Behind the camera it stands still.
            state->SetEnabled(true);
            state->SetWeight(1);
            player->Sample();
            state->SetEnabled(false);
            state->SetTime(state->time() + interval * 1.3f);
        }
    }
}

void AnimationManager::OnEnable() {
    engine::Animation* player = anim();
    if (!player) return;
    const AnimalBody* body = GetComponentInParent<AnimalBody>();
    // The same test as in IsAnimDead, so enabling the driver does not set a fallen unit's player
    // going.
    const bool dead = body && (!body->isAlive() || body->LifeState != LifeStateType::animated);
    player->SetEnabled(UnitServices::Get().AnimationsON() && !dead);
}

void AnimationManager::OnDisable() {
    // Reads animationCom directly, since anim() would add a player just to switch it off.
    if (engine::Animation* player = animationCom.get()) player->SetEnabled(false);
}

}  // namespace zarnoth
