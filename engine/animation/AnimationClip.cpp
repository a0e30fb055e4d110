/*
 * Stores an animation clip's curves in one flat list and groups them by object path into tracks,
 * whose slots hold indices into that list. Both SetCurve forms find or create the track for a
 * path, then pass the matching slot to StoreCurve, which adds or replaces the curve. Such a change
 * also bumps version_ and refreshes curvesEnd_, the latest end time among the curves.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AnimationClip::AnimationClip(std::string name, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {}

void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("animation clip \"" + name_ +
                                    "\": length must be a finite number of seconds, at least 0");
    length_ = seconds;
}

AnimationClip::Track& AnimationClip::TrackFor(std::string_view path) {
    for (Track& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back(Track{});
    tracks_.back().path = std::string(path);
    return tracks_.back();
}

// A negative slot means no curve yet: the curve is appended and its index written back through the
// reference. Otherwise the old curve is overwritten in place, so the indices in other slots stay
// valid.
int AnimationClip::StoreCurve(int& slot, AnimationCurve curve) {
    if (slot < 0) {
        slot = static_cast<int>(curves_.size());
        curves_.push_back(std::move(curve));
    } else {
        curves_[static_cast<size_t>(slot)] = std::move(curve);
    }
    // Recomputed from scratch because a replacement may end earlier than the curve it displaces.
    curvesEnd_ = 0;
    for (const AnimationCurve& c : curves_) curvesEnd_ = std::max(curvesEnd_, c.endTime());
    ++version_;
    return slot;
}

void AnimationClip::SetCurve(std::string_view path, AnimatedProperty property,
                             AnimationCurve curve) {
    Track& t = TrackFor(path);
    const int p = static_cast<int>(property);
    using P = AnimatedProperty;
    // The chain of <= tests relies on the enumerators being declared in this order, with each
    // group contiguous. LocalEulerY, for example, fails the first test, passes the second and
    // lands in euler[1].
    if (property <= P::LocalPositionZ)
        StoreCurve(t.position[p - static_cast<int>(P::LocalPositionX)], std::move(curve));
    else if (property <= P::LocalEulerZ)
        StoreCurve(t.euler[p - static_cast<int>(P::LocalEulerX)], std::move(curve));
    else if (property <= P::LocalRotationW)
        StoreCurve(t.quaternion[p - static_cast<int>(P::LocalRotationX)], std::move(curve));
    else if (property <= P::LocalScaleZ)
        StoreCurve(t.scale[p - static_cast<int>(P::LocalScaleX)], std::move(curve));
    else
        StoreCurve(t.active, std::move(curve));
}

void AnimationClip::SetCurve(std::string_view path, std::string_view property,
                             AnimationCurve curve) {
    struct Named {
        std::string_view name;
        AnimatedProperty property;
    };
    using P = AnimatedProperty;
    static constexpr Named kBuiltIn[] = {
        {"localPosition.x", P::LocalPositionX}, {"localPosition.y", P::LocalPositionY},
        {"localPosition.z", P::LocalPositionZ}, {"localEulerAngles.x", P::LocalEulerX},
        {"localEulerAngles.y", P::LocalEulerY}, {"localEulerAngles.z", P::LocalEulerZ},
        {"localRotation.x", P::LocalRotationX}, {"localRotation.y", P::LocalRotationY},
        {"localRotation.z", P::LocalRotationZ}, {"localRotation.w", P::LocalRotationW},
        {"localScale.x", P::LocalScaleX},       {"localScale.y", P::LocalScaleY},
        {"localScale.z", P::LocalScaleZ},       {"active", P::Active},
    };
    if (property.empty())
        throw std::invalid_argument("animation clip \"" + name_ + "\": empty property name");
    // A built-in name is forwarded to its fixed slot, so both overloads edit the same curve.
    for (const Named& n : kBuiltIn)
        if (n.name == property) return SetCurve(path, n.property, std::move(curve));
    Track& t = TrackFor(path);
    for (auto& [name, index] : t.floats)
        if (name == property) {
            StoreCurve(index, std::move(curve));
            return;
        }
    int index = -1;
    StoreCurve(index, std::move(curve));
    t.floats.emplace_back(std::string(property), index);
}

// Tracks go together with the curves, since their indices would point at nothing. version_ counts
// on rather than resetting, so a clear also shows as a change.
void AnimationClip::ClearCurves() {
    curves_.clear();
    tracks_.clear();
    curvesEnd_ = 0;
    ++version_;
}

}  // namespace engine
