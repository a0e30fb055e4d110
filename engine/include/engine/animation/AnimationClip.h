#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

// What a state does when its time runs past the clip's ends.
enum class WrapMode {
    Once,          // plays to the end, shows the end pose, then stops and rewinds
    Loop,          // starts over
    PingPong,      // runs forward, then backward
    ClampForever,  // holds the end pose and keeps playing
};

// The properties a clip can drive on an object of the animated tree.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    // Euler angles in degrees (applied Z, X, Y); axes without a curve keep the
    // object's rest angle.
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    // A quaternion curve set; when present it wins over Euler curves of the same object.
    LocalRotationX,
    LocalRotationY,
    LocalRotationZ,
    LocalRotationW,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    // The object's own active flag: on while the blended value is at least 0.5.
    Active,
};

// Named curves over a length of time, each bound to an object of the animated tree by
// a path relative to the animated object ("" for itself, "Body/Leg_FL" for a
// descendant) and to a property of it. A clip is shared by every object that plays it.
class AnimationClip {
  public:
    // The curves of one path, grouped so a player binds each path once.
    struct Track {
        std::string path;
        int position[3] = {-1, -1, -1};  // indices into curves(), -1 for none
        int euler[3] = {-1, -1, -1};
        int quaternion[4] = {-1, -1, -1, -1};
        int scale[3] = {-1, -1, -1};
        int active = -1;
        // Generic float properties by registered name (see AnimationBindings).
        std::vector<std::pair<std::string, int>> floats;
        bool hasQuaternion() const {
            return quaternion[0] >= 0 || quaternion[1] >= 0 || quaternion[2] >= 0 ||
                   quaternion[3] >= 0;
        }
        bool hasEuler() const { return euler[0] >= 0 || euler[1] >= 0 || euler[2] >= 0; }
    };

    explicit AnimationClip(std::string name = "", WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The set length, or while none is set the time of the latest key of any curve.
    float length() const { return length_ >= 0 ? length_ : curvesEnd_; }
    // Negative or non-finite lengths throw std::invalid_argument.
    void SetLength(float seconds);
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Sets (or replaces) the curve of one property of the object at `path`.
    void SetCurve(std::string_view path, AnimatedProperty property, AnimationCurve curve);
    // The same by property name: "localPosition.x", "localEulerAngles.y",
    // "localRotation.w", "localScale.z", "active"; any other name is a generic float
    // property, resolved through AnimationBindings when a player binds the clip.
    // Throws std::invalid_argument for an empty name.
    void SetCurve(std::string_view path, std::string_view property, AnimationCurve curve);
    void ClearCurves();

    const std::vector<Track>& tracks() const { return tracks_; }
    const AnimationCurve& curve(int index) const { return curves_[static_cast<size_t>(index)]; }
    // Grows with every change of the curves, so players know to bind the clip again.
    unsigned version() const { return version_; }

  private:
    Track& TrackFor(std::string_view path);
    int StoreCurve(int& slot, AnimationCurve curve);

    std::string name_;
    WrapMode wrapMode_;
    float length_ = -1;
    float curvesEnd_ = 0;
    std::vector<AnimationCurve> curves_;
    std::vector<Track> tracks_;
    unsigned version_ = 0;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
