/*
 * Plays named clips on an object and its children and blends those that overlap. Playing and
 * fading only set flags, weights and rates on the states; Tick then advances fades and clocks and
 * evaluates. Evaluation has two halves: Accumulate adds weighted curve values into slots, one per
 * driven object or float property, and Write tops the sums up with rest values and stores them. A
 * clip is bound to its slots on first use and bound again when its version changes. The pass
 * number tells which slots hold sums of the current evaluation, so old ones need no clearing.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

float Axis(const Vector3& v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

void SetAxis(Vector3& v, int a, float value) {
    (a == 0 ? v.x : (a == 1 ? v.y : v.z)) = value;
}

// A value's blend: the weighted sum, divided by the weights when they pass 1, else
// topped up with the rest value.
float Blend(float sum, float weight, float rest) {
    // With rest 4, a sum of 0.5 at weight 0.25 gives 0.5 + 0.75 * 4 = 3.5. A sum of 6 at weight 2
    // gives 3, and the rest value plays no part.
    return weight >= 1 ? sum / weight : sum + (1 - weight) * rest;
}

void AddScaled(Quaternion& sum, Quaternion q, float w) {
    sum.x += q.x * w;
    sum.y += q.y * w;
    sum.z += q.z * w;
    sum.w += q.w * w;
}

// The result stands for the same rotation; only its sign in a sum differs.
Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Quaternion::Euler (yaw × pitch × roll) multiplied out, without its three axis
// normalisations: posing evaluates one per animated part and frame.
Quaternion FromEuler(Vector3 degrees) {
    // Quaternions are built from half angles: a yaw of 90 degrees gives about (0, 0.707, 0,
    // 0.707).
    const float hx = degrees.x * Mathf::Deg2Rad * 0.5f;
    const float hy = degrees.y * Mathf::Deg2Rad * 0.5f;
    const float hz = degrees.z * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

}  // namespace

// True only when a new state is made. A null clip, an empty name or a name already in use gives
// false, though in the last case the state's clip is replaced.
bool Animation::AddClip(AnimationClipPtr clip, std::string name) {
    if (!clip || name.empty()) return false;
    if (AnimationState* s = GetState(name)) {
        if (s->clip_ != clip) {
            // The swap keeps the state's time, weight and enabled flag, so a playing state carries
            // on with the new clip.
            s->clip_ = std::move(clip);
            s->wrapMode_ = s->clip_->wrapMode();
        }
        return false;
    }
    states_.push_back(
        std::unique_ptr<AnimationState>(new AnimationState(std::move(name), std::move(clip))));
    return true;
}

bool Animation::AddClip(const AnimationClipPtr& clip) {
    return clip && AddClip(clip, clip->name());
}

// Pointers that GetState gave out for this state dangle afterwards. The clip's cached binding
// stays until Rebind.
void Animation::RemoveClip(std::string_view name) {
    for (auto it = states_.begin(); it != states_.end(); ++it)
        if ((*it)->name() == name) {
            states_.erase(it);
            return;
        }
}

// The states are held by pointer, so the result stays valid while further clips are added.
AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Resets playback but not speed or wrap mode. The objects keep the pose last written to them;
// nothing here returns them to rest.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.weight_ = 0;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
    s.finishing_ = false;
}

// The target's time is left alone: a clip already running carries on from where it is, while one
// ended by StopState has been put back to 0.
bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) return false;
    for (const auto& s : states_)
        if (s.get() != target && s->enabled_) StopState(*s);
    target->enabled_ = true;
    target->weight_ = 1;
    target->fading_ = false;
    target->stopWhenFaded_ = false;
    target->finishing_ = false;
    return true;
}

bool Animation::Play() {
    return clip_ && Play(clip_->name());
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    // Written this way round so that NaN also falls through to Play, along with zero and negative
    // lengths, and the divisions below have a positive divisor.
    if (!(fadeLength > 0)) return Play(name);
    AnimationState* target = GetState(name);
    if (!target) return false;
    for (const auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        // Nothing to fade out, so it stops at once.
        if (s->weight_ <= 0) {
            StopState(*s);
            continue;
        }
        s->fading_ = true;
        s->stopWhenFaded_ = true;
        s->fadeTarget_ = 0;
        // The rate depends on the present weight, so all fades end together: 0.6 over 0.3 seconds
        // falls by 2 per second.
        s->fadeRate_ = s->weight_ / fadeLength;
    }
    target->enabled_ = true;
    target->stopWhenFaded_ = false;
    target->finishing_ = false;
    // A target that is half faded in goes on from its present weight, without a jump. At 0.25 over
    // 0.5 seconds it rises by 1.5 per second.
    target->fading_ = target->weight_ < 1;
    target->fadeTarget_ = 1;
    target->fadeRate_ = (1 - target->weight_) / fadeLength;
    return true;
}

void Animation::Stop() {
    for (const auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled_) return true;
    return false;
}

void Animation::SetClip(AnimationClipPtr clip) {
    clip_ = std::move(clip);
    // A state that already has this name keeps its own clip, and Play() finds the default by name.
    if (clip_ && !clip_->name().empty() && !GetState(clip_->name())) AddClip(clip_, clip_->name());
}

void Animation::Start() {
    if (playAutomatically_) Play();
}

void Animation::OnEnable() {
    if (Engine::HasCurrent())
        if (auto* system = Engine::Current().GetSystem<AnimationSystem>()) system->Add(*this);
    // The first enabling happens as the component is added, before its clips are set;
    // Start plays the default clip then.
    if (started_ && playAutomatically_) Play();
}

void Animation::OnDisable() {
    if (system_) system_->Remove(*this);
}

// Copies these two settings only; clips and states are not taken over.
void Animation::CopyAuthored(const Component& source) {
    if (const auto* a = dynamic_cast<const Animation*>(&source)) {
        playAutomatically_ = a->playAutomatically_;
        cullingType_ = a->cullingType_;
    }
}

// The bindings hold indices into the other two lists, so the three must be cleared together. Rest
// values are read again, from the pose of that moment, at the next evaluation.
void Animation::Rebind() {
    bindings_.clear();
    targets_.clear();
    floatSlots_.clear();
}

// With evaluate false the fades and clocks still run and clips still end, but nothing is posed.
void Animation::Tick(float dt, bool evaluate) {
    bool any = false;
    for (const auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        if (s.fading_) {
            s.weight_ = Mathf::MoveTowards(s.weight_, s.fadeTarget_, s.fadeRate_ * dt);
            // Steps that add up to the fade length in float may fall short by a hair.
            if (std::fabs(s.weight_ - s.fadeTarget_) < 1e-5f) {
                s.weight_ = s.fadeTarget_;
                s.fading_ = false;
                // A state that has just faded out is stopped before it counts as running, so it
                // adds nothing to this tick's pose.
                if (s.stopWhenFaded_ && s.weight_ <= 0) {
                    StopState(s);
                    continue;
                }
            }
        }
        s.time_ += s.speed_ * dt;
        // Only marked here. The stop waits until after Evaluate, because StopState clears the
        // weight and the clip's last pose would otherwise never be written.
        if (s.wrapMode_ == WrapMode::Once)
            s.finishing_ =
                (s.speed_ > 0 && s.time_ >= s.length()) || (s.speed_ < 0 && s.time_ <= 0);
        any = true;
    }
    if (!any) return;
    if (evaluate) Evaluate();
    for (const auto& s : states_)
        if (s->finishing_) StopState(*s);
}

// Poses the object at the states' present times without moving them on. It does nothing while the
// system has posing switched off.
void Animation::Sample() {
    if (system_ && !system_->posing()) return;
    Evaluate();
}

void Animation::Evaluate() {
    // Makes the sums in all slots stale at once; Accumulate zeroes a slot when it first touches it
    // in the new pass.
    ++pass_;
    touchedTargets_.clear();
    touchedFloats_.clear();
    for (size_t i = 0; i < states_.size(); ++i) {
        const AnimationState& s = *states_[i];
        if (s.enabled_ && s.weight_ > 0) Accumulate(s, s.WrappedTime());
    }
    Write();
}

void Animation::Accumulate(const AnimationState& state, float time) {
    // Must come before any reference into the slot lists is taken, since binding a clip can grow
    // them.
    const Binding& b = BindingFor(state);
    const AnimationClip& clip = *b.clip;
    const float w = state.weight_;
    for (const BoundTrack& bt : b.tracks) {
        Target& tg = targets_[static_cast<size_t>(bt.target)];
        if (!tg.object) continue;
        if (tg.pass != pass_) {
            tg.pass = pass_;
            // Position and scale carry a weight per axis, so a clip that animates x alone has no
            // say in y or z.
            for (int a = 0; a < 3; ++a)
                tg.position[a] = tg.positionWeight[a] = tg.scale[a] = tg.scaleWeight[a] = 0;
            tg.rotation = {0, 0, 0, 0};
            tg.rotationWeight = tg.active = tg.activeWeight = 0;
            touchedTargets_.push_back(bt.target);
        }
        const AnimationClip::Track& tr = clip.tracks()[static_cast<size_t>(bt.track)];
        for (int a = 0; a < 3; ++a) {
            if (tr.position[a] >= 0) {
                tg.position[a] += w * clip.curve(tr.position[a]).Evaluate(time);
                tg.positionWeight[a] += w;
            }
            if (tr.scale[a] >= 0) {
                tg.scale[a] += w * clip.curve(tr.scale[a]).Evaluate(time);
                tg.scaleWeight[a] += w;
            }
        }
        bool rotated = true;
        Quaternion q;
        // Quaternion curves win over Euler ones when a track has both. Components or angles
        // without a curve take the rest value.
        if (tr.hasQuaternion()) {
            const float rest[4] = {tg.restRotation.x, tg.restRotation.y, tg.restRotation.z,
                                   tg.restRotation.w};
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] =
                    tr.quaternion[k] >= 0 ? clip.curve(tr.quaternion[k]).Evaluate(time) : rest[k];
            q = {c[0], c[1], c[2], c[3]};
            // Curves that cancel out to nearly zero length give no rotation, so the rest rotation
            // stands in.
            if (Quaternion::Dot(q, q) < 1e-12f) q = tg.restRotation;
        } else if (tr.hasEuler()) {
            Vector3 e = tg.restEuler;
            for (int a = 0; a < 3; ++a)
                if (tr.euler[a] >= 0) SetAxis(e, a, clip.curve(tr.euler[a]).Evaluate(time));
            q = FromEuler(e);
        } else {
            rotated = false;
        }
        if (rotated) {
            // Without the flip, two nearly equal rotations of opposite sign would cancel each
            // other in the sum.
            if (tg.rotationWeight > 0 && Quaternion::Dot(tg.rotation, q) < 0) q = Negated(q);
            AddScaled(tg.rotation, q, w);
            tg.rotationWeight += w;
        }
        if (tr.active >= 0) {
            tg.active += w * clip.curve(tr.active).Evaluate(time);
            tg.activeWeight += w;
        }
    }
    for (const BoundFloat& bf : b.floats) {
        FloatSlot& slot = floatSlots_[static_cast<size_t>(bf.slot)];
        if (!slot.component) continue;
        if (slot.pass != pass_) {
            slot.pass = pass_;
            slot.value = slot.weight = 0;
            touchedFloats_.push_back(bf.slot);
        }
        slot.value += w * clip.curve(bf.curve).Evaluate(time);
        slot.weight += w;
    }
}

void Animation::Write() {
    // Active flags change last: switching an object off runs its callbacks, which may
    // reach this player.
    struct Switch {
        detail::Held<GameObject> object;
        bool on;
    };
    std::vector<Switch> switches;
    for (int index : touchedTargets_) {
        Target& tg = targets_[static_cast<size_t>(index)];
        if (!tg.object) continue;
        Transform& tr = *tg.transform;
        if (tg.positionWeight[0] > 0 || tg.positionWeight[1] > 0 || tg.positionWeight[2] > 0) {
            // Starts from the present position, so axes that no clip drives keep what other code
            // has set.
            Vector3 p = tr.localPosition();
            for (int a = 0; a < 3; ++a)
                if (tg.positionWeight[a] > 0)
                    SetAxis(p, a,
                            Blend(tg.position[a], tg.positionWeight[a], Axis(tg.restPosition, a)));
            tr.SetLocalPosition(p);
        }
        if (tg.rotationWeight > 0) {
            Quaternion q = tg.rotation;
            // Below full weight the rest rotation fills the remainder, turned to the same sign
            // first for the same reason as in Accumulate.
            if (tg.rotationWeight < 1) {
                Quaternion rest = tg.restRotation;
                if (Quaternion::Dot(q, rest) < 0) rest = Negated(rest);
                AddScaled(q, rest, 1 - tg.rotationWeight);
            }
            tr.SetLocalRotation(q);
        }
        if (tg.scaleWeight[0] > 0 || tg.scaleWeight[1] > 0 || tg.scaleWeight[2] > 0) {
            Vector3 s = tr.localScale();
            for (int a = 0; a < 3; ++a)
                if (tg.scaleWeight[a] > 0)
                    SetAxis(s, a, Blend(tg.scale[a], tg.scaleWeight[a], Axis(tg.restScale, a)));
            tr.SetLocalScale(s);
        }
        if (tg.activeWeight > 0) {
            // The blended flag counts as on from 0.5. A clip saying on at weight 0.25 over an
            // object at rest off gives 0.25, so it stays off.
            const bool on = Blend(tg.active, tg.activeWeight, tg.restActive) >= 0.5f;
            if (tg.object->activeSelf() != on) switches.push_back({tg.object, on});
        }
    }
    for (int index : touchedFloats_) {
        FloatSlot& slot = floatSlots_[static_cast<size_t>(index)];
        if (Component* c = slot.component.get())
            slot.property->set(*c, Blend(slot.value, slot.weight, slot.rest));
    }
    // The object is looked up again each time, because the callbacks of an earlier switch may have
    // removed it.
    for (const Switch& s : switches)
        if (GameObject* go = s.object.get()) go->SetActive(s.on);
}

// Finds the clip's binding or makes one. An entry with an outdated version is overwritten in
// place, so a clip has one binding at most. The reference holds only until the next binding is
// added.
const Animation::Binding& Animation::BindingFor(const AnimationState& state) {
    const AnimationClip& clip = *state.clip_;
    size_t index = bindings_.size();
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip.get() == &clip) {
            if (bindings_[i].version == clip.version()) return bindings_[i];
            index = i;
            break;
        }
    Binding b;
    b.clip = state.clip_;
    b.version = clip.version();
    const auto& tracks = clip.tracks();
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const AnimationClip::Track& tr = tracks[ti];
        // An empty path means the player's own object.
        Transform* t = tr.path.empty() ? transform() : transform()->Find(tr.path);
        // A missing part is skipped and the other tracks still play. It is not looked for again
        // until the clip's version changes or Rebind is called.
        if (!t) {
            Log::Debug("Animation on \"" + gameObject()->name() + "\": clip \"" + clip.name() +
                       "\" names \"" + tr.path + "\", which is not in its tree");
            continue;
        }
        // A negative index means there is no such curve. A track with nothing but float curves
        // gets no transform slot.
        const bool drivesTransform = tr.hasQuaternion() || tr.hasEuler() || tr.active >= 0 ||
                                     tr.position[0] >= 0 || tr.position[1] >= 0 ||
                                     tr.position[2] >= 0 || tr.scale[0] >= 0 || tr.scale[1] >= 0 ||
                                     tr.scale[2] >= 0;
        if (drivesTransform) b.tracks.push_back({TargetFor(*t), static_cast<int>(ti)});
        for (const auto& [name, curve] : tr.floats) {
            auto property = AnimationBindings::Find(name);
            Component* component = property ? property->find(*t->gameObject()) : nullptr;
            if (!component) {
                Log::Warning("Animation on \"" + gameObject()->name() + "\": clip \"" +
                             clip.name() + "\" animates \"" + name + "\" of \"" + tr.path + "\", " +
                             (property ? "which has no component holding it"
                                       : "a property no module registered"));
                continue;
            }
            b.floats.push_back({FloatSlotFor(std::move(property), *component), curve});
        }
    }
    if (index == bindings_.size())
        bindings_.push_back(std::move(b));
    else
        bindings_[index] = std::move(b);
    return bindings_[index];
}

// Clips that drive the same object share one slot, which is what lets them blend. The rest values
// are the object's state when the slot is made, not when a clip starts.
int Animation::TargetFor(Transform& transform) {
    // The object is checked too, so a slot whose object is gone is not reused for a new Transform
    // at the same address.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].transform == &transform && targets_[i].object) return static_cast<int>(i);
    Target t;
    t.object = transform.gameObject();
    t.transform = &transform;
    t.restPosition = transform.localPosition();
    t.restRotation = transform.localRotation();
    t.restEuler = transform.localEulerAngles();
    t.restScale = transform.localScale();
    t.restActive = transform.gameObject()->activeSelf() ? 1.0f : 0.0f;
    targets_.push_back(t);
    // An index and not a pointer, since the list moves its slots as it grows.
    return static_cast<int>(targets_.size() - 1);
}

int Animation::FloatSlotFor(std::shared_ptr<const FloatProperty> property, Component& component) {
    for (size_t i = 0; i < floatSlots_.size(); ++i)
        if (floatSlots_[i].property == property && floatSlots_[i].component.get() == &component)
            return static_cast<int>(i);
    FloatSlot slot;
    // Must be read before the property is moved into the slot on the next line.
    slot.rest = property->get(component);
    slot.property = std::move(property);
    slot.component = &component;
    floatSlots_.push_back(std::move(slot));
    return static_cast<int>(floatSlots_.size() - 1);
}

}  // namespace engine
