/*
 * Advances the registered animation players by a time step and tells each whether it counts as
 * seen. A player stores its own slot in systemIndex_, which lets Remove work without a search, so
 * whatever moves a player within players_ must update that index. Players are held by raw pointer
 * and must be removed before they die.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::OnAnimate() {
    Advance(Time::deltaTime());
}

void AnimationSystem::Advance(float dt) {
    // Posing may switch objects on or off, which adds or removes players: removals
    // leave holes that are closed after the pass, additions are ticked in it.
    iterating_ = true;
    for (size_t i = 0; i < players_.size(); ++i) {
        Animation* a = players_[i];
        if (!a) continue;
        // With posing_ off, no player counts as seen. Otherwise one is culled only if its culling
        // type allows it, a visible_ test is set and that test fails; a culled player is still
        // ticked.
        const bool seen = posing_ && (a->cullingType_ == AnimationCullingType::AlwaysAnimate ||
                                      !visible_ || visible_(*a->gameObject()));
        a->Tick(dt, seen);
    }
    iterating_ = false;
    if (!holes_) return;
    holes_ = false;
    players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
    for (size_t i = 0; i < players_.size(); ++i) players_[i]->systemIndex_ = static_cast<int>(i);
}

int AnimationSystem::playerCount() const {
    return static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                          [](const Animation* a) { return a != nullptr; }));
}

void AnimationSystem::Add(Animation& animation) {
    if (animation.system_ == this) return;
    if (animation.system_) animation.system_->Remove(animation);
    animation.system_ = this;
    animation.systemIndex_ = static_cast<int>(players_.size());
    players_.push_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) {
    if (animation.system_ != this) return;
    const auto index = static_cast<size_t>(animation.systemIndex_);
    animation.system_ = nullptr;
    animation.systemIndex_ = -1;
    if (iterating_) {
        players_[index] = nullptr;
        holes_ = true;
        return;
    }
    // Outside a pass the last player fills the gap, so removal needs no shifting but does not keep
    // the order.
    if (index + 1 != players_.size()) {
        players_[index] = players_.back();
        players_[index]->systemIndex_ = static_cast<int>(index);
    }
    players_.pop_back();
}

namespace animation {

AnimationSystem* Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<AnimationSystem>()) return existing;
    return engine.AddSystem<AnimationSystem>();
}

}  // namespace animation

}  // namespace engine
