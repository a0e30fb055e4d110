#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AnimationSystem;

enum class AnimationCullingType {
    AlwaysAnimate,     // the pose is evaluated every frame
    BasedOnRenderers,  // not evaluated while the visibility test says the object is unseen
};

// The clip player of an object: named states, played alone or cross-faded, blended by
// weight and evaluated once a frame by the AnimationSystem (after LateUpdate, before the
// world is drawn) with the frame's game time, so a time scale of 0 freezes it. Players
// advance only in an engine where animation::Install ran; Sample() works everywhere.
//
// Blending, per animated value: the states that drive it contribute value × weight.
// When their weights sum to more than 1 they are divided by the sum; when they sum to
// less, the rest of the weight goes to the value's rest pose (the value it had when the
// player first bound it). Values no enabled state drives are left alone, so a stopped
// player keeps its last pose.
//
// Culling: with BasedOnRenderers, while the visibility test (AnimationSystem) reports
// the object unseen, states still advance (time, fades, a Once clip ending) but the pose
// is not evaluated; it catches up when the object is seen again. Sample() always
// evaluates.
//
// Child paths and properties are resolved once per clip when it is first evaluated on
// this object (and again if the clip's curves change). After the object's tree changes
// (a part added or replaced), call Rebind(). Paths that lead nowhere are ignored.
class Animation : public Behaviour {
  public:
    // Registers `clip` as the state `name`. Returns true for a new name. Adding under a
    // name already registered keeps that one state: with the same clip nothing changes,
    // with another clip the state plays the new clip from its current time, speed and
    // weight (and takes the new clip's wrap mode). A null clip or an empty name is refused.
    bool AddClip(AnimationClipPtr clip, std::string name);
    bool AddClip(const AnimationClipPtr& clip);
    // Removes the state; the default clip stays set.
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // The state by name, or null.
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    AnimationState* GetState(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Plays the state alone at weight 1: every other state stops (and rewinds). A state
    // already playing is not rewound. False when there is no such state.
    bool Play(std::string_view name);
    // The default clip.
    bool Play();
    // Fades the state in to weight 1 and every other playing state out to 0 over
    // `fadeLength` seconds, linearly; faded-out states stop. A length of 0 or less is Play.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops every state, or one: disabled, rewound to time 0, weight 0.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    // Some state is enabled.
    bool isPlaying() const;
    // Poses the object from the enabled states at their current times, without advancing.
    void Sample();
    // Forgets every resolved path and property, and the rest pose, so they are found
    // again from the current tree at the next evaluation.
    void Rebind();

    // The default clip, played by Play() and, with playAutomatically, when the player
    // starts and each time it is enabled again. Setting it registers it under its name
    // when that name is free.
    const AnimationClipPtr& clip() const { return clip_; }
    void SetClip(AnimationClipPtr clip);
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool value) { playAutomatically_ = value; }
    AnimationCullingType cullingType() const { return cullingType_; }
    void SetCullingType(AnimationCullingType type) { cullingType_ = type; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void CopyAuthored(const Component& source) override;

  private:
    friend class AnimationSystem;

    // An object of the animated tree that some clip drives, with its rest pose and the
    // blend sums of the pass in progress.
    struct Target {
        detail::Held<GameObject> object;
        Transform* transform = nullptr;
        Vector3 restPosition, restScale, restEuler;
        Quaternion restRotation;
        float restActive = 1;
        unsigned pass = 0;
        float position[3] = {}, positionWeight[3] = {}, scale[3] = {}, scaleWeight[3] = {};
        Quaternion rotation;
        float rotationWeight = 0, active = 0, activeWeight = 0;
    };
    struct FloatSlot {
        std::shared_ptr<const FloatProperty> property;
        detail::Held<Component> component;
        float rest = 0;
        unsigned pass = 0;
        float value = 0, weight = 0;
    };
    struct BoundTrack {
        int target;
        int track;
    };
    struct BoundFloat {
        int slot;
        int curve;
    };
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        unsigned version = 0;
        std::vector<BoundTrack> tracks;
        std::vector<BoundFloat> floats;
    };

    // One frame: fades, times and endings advance by dt; the pose is evaluated when
    // `evaluate` (the culling test passed).
    void Tick(float dt, bool evaluate);
    void Evaluate();
    void Accumulate(const AnimationState& state, float time);
    void Write();
    const Binding& BindingFor(const AnimationState& state);
    int TargetFor(Transform& transform);
    int FloatSlotFor(std::shared_ptr<const FloatProperty> property, Component& component);
    static void StopState(AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationClipPtr clip_;
    bool playAutomatically_ = true;
    AnimationCullingType cullingType_ = AnimationCullingType::AlwaysAnimate;

    std::vector<Binding> bindings_;
    std::vector<Target> targets_;
    std::vector<FloatSlot> floatSlots_;
    std::vector<int> touchedTargets_, touchedFloats_;
    unsigned pass_ = 0;
    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;
};

}  // namespace engine
