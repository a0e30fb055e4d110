/*
 * Builds the animation clips of a species' body and head in code, from its rig and the timings of
 * its moves. Each rig part is addressed by its path from the root, and its role and the attack
 * family decide which curves it gets. Loops are made of Wave curves and single actions mostly of
 * Pulse curves, both written around the part's rest pose, so a clip begins and ends near the pose
 * the rig was built in. Body and head strikes are both timed from the same wind-up, which keeps
 * them together when an animal carries another's head.
 */
#include "battle/SpeciesClips.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"

namespace zarnoth {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;

constexpr float kTwoPi = 2.0f * engine::Mathf::PI;

// rest + amplitude × sin(2π (cycles × t / length + phase)) over one clip length, keyed
// with exact slopes so the loop is seamless.
AnimationCurve Wave(float rest, float amplitude, float length, float phase, float cycles = 1) {
    // Seventeen keys, both ends included. The first and last agree in value and slope only when
    // `cycles` is a whole number; 1.5 cycles would make the loop jump. At 2 cycles, eight key
    // intervals remain for each swing.
    constexpr int kKeys = 16;
    std::vector<engine::Keyframe> keys;
    // `length` is a divisor, so it must not be zero.
    const float omega = kTwoPi * cycles / length;
    for (int i = 0; i <= kKeys; ++i) {
        const float t = length * static_cast<float>(i) / kKeys;
        const float angle = omega * t + kTwoPi * phase;
        // The derivative of the sine, used on both sides of the key so that the curve passes
        // through it without a kink.
        const float slope = amplitude * omega * std::cos(angle);
        keys.push_back({t, rest + amplitude * std::sin(angle), slope, slope});
    }
    return AnimationCurve(std::move(keys));
}

// rest → rest + peak at `peakTime` → rest at `length`.
AnimationCurve Pulse(float rest, float peak, float peakTime, float length) {
    // `peak` is an offset from rest, not a target: a rest of 10 and a peak of -60 run 10, -50, 10.
    // `peakTime` must lie between 0 and `length` to keep the keys in time order.
    return AnimationCurve::Smooth({{0, rest}, {peakTime, rest + peak}, {length, rest}});
}

// True for the first part of a chain with the same role. Only that part is turned, and the parts
// below follow through the hierarchy; turning each link as well would add the angles up. A
// non-negative parentIndex is used unchecked, so it must lie inside the rig.
bool IsTopOf(const std::vector<RigPart>& rig, const RigPart& part, RigRole role) {
    return part.role == role &&
           (part.parentIndex < 0 || rig[static_cast<size_t>(part.parentIndex)].role != role);
}

// Mirrors a movement between left and right; a part exactly in the middle counts as +1.
float Side(const RigPart& part) {
    return part.position.x >= 0 ? 1.0f : -1.0f;
}

}  // namespace

// The path at index i belongs to rig part i. Parts named body, leg and foot, each the parent of
// the next, give "body", "body/leg" and "body/leg/foot".
std::vector<std::string> RigPaths(const std::vector<RigPart>& rig) {
    std::vector<std::string> paths;
    paths.reserve(rig.size());
    for (const RigPart& part : rig) {
        // Parents must come before their children, because a path is built from those already
        // made. A part whose parent isn't there yet gets its bare name, as a root does.
        if (part.parentIndex < 0 || part.parentIndex >= static_cast<int>(paths.size()))
            paths.push_back(part.name);
        else
            paths.push_back(paths[static_cast<size_t>(part.parentIndex)] + "/" + part.name);
    }
    return paths;
}

// Goes through the rig once and adds each part's curves to the four clips. Attack curves share one
// peak time, windUp / 0.6 but at most 0.9 of the attack: a wind-up of 0.3 s peaks at 0.5 s, and in
// an attack of only 0.5 s at 0.45 s. The cap keeps the peak key ahead of the closing key.
BodyClips MakeBodyClips(const std::vector<RigPart>& rig, const SpeciesMoves& moves) {
    BodyClips clips;
    clips.idle = std::make_shared<AnimationClip>("idle", engine::WrapMode::Loop);
    clips.walk = std::make_shared<AnimationClip>("walk", engine::WrapMode::Loop);
    clips.attack = std::make_shared<AnimationClip>("attack", engine::WrapMode::Once);
    clips.jink = std::make_shared<AnimationClip>("jink", engine::WrapMode::Once);
    constexpr float kIdle = 2.4f;
    // The walk cycle divides inside Wave and must not be zero. The jink's pulses peak at 0.15 and
    // 0.2 s, so sideStep has to exceed 0.1 s for the clip to outlast them.
    const float kWalk = moves.walkCycle, kAttack = moves.attackLength(),
                kJink = moves.sideStep + 0.1f;
    // The blow lands at the wind-up, while the body still drives into it: its lunge peaks a
    // little later.
    const float peak = std::min(0.9f * kAttack, moves.windUp / 0.6f);
    const AttackFamily family = moves.family;
    // The curves below span exactly these lengths, so the parts of a clip finish together.
    clips.idle->SetLength(kIdle);
    clips.walk->SetLength(kWalk);
    clips.attack->SetLength(kAttack);
    clips.jink->SetLength(kJink);

    const std::vector<std::string> paths = RigPaths(rig);
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigPart& part = rig[i];
        const std::string& path = paths[i];
        const engine::Vector3 pos = part.position, rot = part.rotation;
        // A fraction of a cycle: legs at 0 and 0.5 swing in opposite directions. A part without
        // one starts at 0.
        const float phase = part.phase.value_or(0.0f);
        if (part.parentIndex < 0) {
            // The trunk breathes, bobs twice a stride, leans into a side-step and moves
            // with its blow: it lunges into a bite, drops its head and drives on in a
            // charge, tips forward to lift the hind legs for a kick, twists into a swing
            // and rears before a breath.
            clips.idle->SetCurve(path, AnimatedProperty::LocalPositionY,
                                 Wave(pos.y, 0.01f, kIdle, 0));
            // Two bobs in the time a leg swings forward and back once, so the body rises for each
            // half of the stride.
            clips.walk->SetCurve(path, AnimatedProperty::LocalPositionY,
                                 Wave(pos.y, 0.02f, kWalk, 0, 2));
            // An offset along Z at the peak: a charge drives 0.4 forward, a kick pulls back 0.1,
            // and a swing stays in place.
            const float lunge = family == AttackFamily::charge  ? 0.4f
                                : family == AttackFamily::kick  ? -0.1f
                                : family == AttackFamily::swing ? 0.0f
                                                                : 0.15f;
            // Positive values tip the front down and negative ones rear it up; the families not
            // named here share 8.
            const float pitch = family == AttackFamily::charge   ? 12
                                : family == AttackFamily::kick   ? 14
                                : family == AttackFamily::breath ? -10
                                                                 : 8;
            clips.attack->SetCurve(path, AnimatedProperty::LocalPositionZ,
                                   Pulse(pos.z, lunge, peak, kAttack));
            clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                   Pulse(rot.x, pitch, peak, kAttack));
            if (family == AttackFamily::swing)
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerY,
                                       Pulse(rot.y, 25, peak, kAttack));
            // The lean peaks at 0.15 s and the hop below at 0.2 s, so the body tilts before it is
            // highest.
            clips.jink->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                 Pulse(rot.z, 15, 0.15f, kJink));
            clips.jink->SetCurve(path, AnimatedProperty::LocalPositionY,
                                 Pulse(pos.y, 0.1f, 0.2f, kJink));
            // Roots skip the role branches, whatever their role, so the curves set here aren't
            // replaced.
            continue;
        }
        if (IsTopOf(rig, part, RigRole::leg)) {
            // Turns around the part's rest angle, so a leg built at a slant swings evenly about
            // that slant.
            clips.walk->SetCurve(path, AnimatedProperty::LocalEulerX,
                                 Wave(rot.x, 25, kWalk, phase));
            // A kick throws the hind legs back; a claw swipe raises a foreleg and rakes it
            // down and across.
            if (family == AttackFamily::kick && part.position.z < 0) {
                // Position is relative to the parent, and negative Z lies behind. Forelegs get no
                // attack curve in a kick.
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                       Pulse(rot.x, 55, peak, kAttack));
            } else if (family == AttackFamily::claw && part.position.z > 0 && part.position.x > 0) {
                // Both tests must hold, so only a foreleg on the positive X side strikes and the
                // other stays at rest.
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                       Pulse(rot.x, -75, peak, kAttack));
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                       Pulse(rot.z, 20, peak, kAttack));
            }
        } else if (IsTopOf(rig, part, RigRole::arm)) {
            // Smaller than the legs' 25, in the same cycle; the part's phase sets whether it
            // swings with a leg or against it.
            clips.walk->SetCurve(path, AnimatedProperty::LocalEulerX,
                                 Wave(rot.x, 15, kWalk, phase));
            // Arms go the opposite way in a kick, by the same amount as in the other attacks.
            clips.attack->SetCurve(
                path, AnimatedProperty::LocalEulerX,
                Pulse(rot.x, family == AttackFamily::kick ? 40 : -40, peak, kAttack));
        } else if (IsTopOf(rig, part, RigRole::wing)) {
            // The sign makes a pair of wings rise and fall together: with equal phases, one is at
            // +30 when the other is at -30.
            const float side = Side(part);
            clips.idle->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                 Wave(rot.z, 4 * side, kIdle, phase));
            clips.walk->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                 Wave(rot.z, 30 * side, kWalk, phase, 2));
            clips.attack->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                   Pulse(rot.z, 45 * side, peak, kAttack));
            clips.jink->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                 Pulse(rot.z, 35 * side, 0.15f, kJink));
        } else if (IsTopOf(rig, part, RigRole::tail)) {
            // A slow sway at rest that more than doubles, from 6 to 14, in the walk.
            clips.idle->SetCurve(path, AnimatedProperty::LocalEulerY, Wave(rot.y, 6, kIdle, phase));
            clips.walk->SetCurve(path, AnimatedProperty::LocalEulerY,
                                 Wave(rot.y, 14, kWalk, phase));
            // A swing lashes the tail round; a sting arches it forward.
            if (family == AttackFamily::swing)
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerY,
                                       Pulse(rot.y, -60, peak, kAttack));
            else if (family == AttackFamily::sting)
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                       Pulse(rot.x, -45, peak, kAttack));
        } else if (IsTopOf(rig, part, RigRole::fin)) {
            clips.walk->SetCurve(path, AnimatedProperty::LocalEulerY,
                                 Wave(rot.y, 10, kWalk, phase));
        } else if (IsTopOf(rig, part, RigRole::neck)) {
            // Uses phase 0 instead of the part's own, here and in the walk, so the neck moves in
            // time with the trunk's breathing and bobbing.
            clips.idle->SetCurve(path, AnimatedProperty::LocalEulerX, Wave(rot.x, 3, kIdle, 0));
            clips.walk->SetCurve(path, AnimatedProperty::LocalEulerX, Wave(rot.x, 4, kWalk, 0, 2));
            // A swing turns the neck sideways instead of bowing it, in the same direction as the
            // trunk's own twist, so the two angles add up.
            if (family == AttackFamily::swing) {
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerY,
                                       Pulse(rot.y, 35, peak, kAttack));
            } else {
                // Positive bows the neck and negative raises it: a breath lifts it by 15, a charge
                // lowers it by 30, and the families not named take 20.
                const float bow = family == AttackFamily::charge   ? 30
                                  : family == AttackFamily::breath ? -15
                                  : family == AttackFamily::kick   ? 5
                                                                   : 20;
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                       Pulse(rot.x, bow, peak, kAttack));
            }
        } else if (IsTopOf(rig, part, RigRole::claw)) {
            // The claws of a pair turn in opposite directions, mirrored by side.
            clips.attack->SetCurve(path, AnimatedProperty::LocalEulerY,
                                   Pulse(rot.y, 25 * Side(part), peak, kAttack));
        }
    }
    // Parts that matched no branch, such as the lower links of a leg, have no curve of their own
    // and are carried by their parents.
    return clips;
}

// Fills an idle and an attack clip. The strike peaks at 1.25 times the wind-up, earlier than the
// body's: for a wind-up of 0.3 s at 0.375 s against 0.5 s, as long as neither is cut to 0.9 of the
// attack. The head therefore reaches its furthest point while the body is still pushing.
HeadClips MakeHeadClips(const std::vector<RigPart>& rig, const SpeciesMoves& moves) {
    HeadClips clips;
    clips.idle = std::make_shared<AnimationClip>("idle", engine::WrapMode::Loop);
    clips.attack = std::make_shared<AnimationClip>("attack", engine::WrapMode::Once);
    // As long as the body's idle, so the two loops stay in step when started together.
    constexpr float kIdle = 2.4f;
    const float kAttack = moves.attackLength();
    // The head meets its victim at the wind-up and peaks just after.
    const float peak = std::min(0.9f * kAttack, 1.25f * moves.windUp);
    const AttackFamily family = moves.family;
    clips.idle->SetLength(kIdle);
    clips.attack->SetLength(kAttack);

    const std::vector<std::string> paths = RigPaths(rig);
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigPart& part = rig[i];
        const std::string& path = paths[i];
        const engine::Vector3 pos = part.position, rot = part.rotation;
        if (part.parentIndex < 0) {
            // The skull looks about, then strikes as its family does: lunges into a bite,
            // jabs down in a peck or a sting, lowers its horns into a charge, tosses aside
            // in a swing, throws itself up and forward for a breath.
            clips.idle->SetCurve(path, AnimatedProperty::LocalEulerX, Wave(rot.x, 3, kIdle, 0));
            // A quarter cycle ahead of the nod, so the skull circles instead of moving along a
            // slanted line: it starts turned by 4 with no nod, and 0.6 s later has nodded by 3
            // with no turn.
            clips.idle->SetCurve(path, AnimatedProperty::LocalEulerY, Wave(rot.y, 4, kIdle, 0.25f));
            // Offsets from the skull's rest pose at the peak: distance along Z, then the angles
            // about X and Y.
            struct Strike {
                float ahead, pitch, yaw;
            };
            const Strike strike = [&]() -> Strike {
                switch (family) {
                    case AttackFamily::peck:
                        return {0.2f, 30, 0};
                    case AttackFamily::sting:
                        return {0.25f, 10, 0};
                    case AttackFamily::charge:
                        return {0.1f, 35, 0};
                    case AttackFamily::kick:
                        return {0, -10, 0};
                    case AttackFamily::claw:
                        return {0.05f, -8, 0};
                    case AttackFamily::swing:
                        return {0, 5, 30};
                    case AttackFamily::breath:
                        return {0.15f, -15, 0};
                    // Leaves the switch for the shared return below, which also covers a value
                    // that no case names.
                    case AttackFamily::bite:
                        break;
                }
                return {0.12f, 15, 0};
            }();
            clips.attack->SetCurve(path, AnimatedProperty::LocalPositionZ,
                                   Pulse(pos.z, strike.ahead, peak, kAttack));
            clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                   Pulse(rot.x, strike.pitch, peak, kAttack));
            // Only a swing has a yaw, so the other families leave this property without a curve.
            if (strike.yaw != 0)
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerY,
                                       Pulse(rot.y, strike.yaw, peak, kAttack));
            continue;
        }
        // Roles aren't limited to the top of a chain here: each link gets the curve, so a trunk of
        // several parts curls, every link adding its own bend.
        switch (part.role) {
            // With a wind-up of 0.4 s and an uncapped peak of 0.5 s, a biting jaw is widest at
            // 0.25 s and already closing when the blow lands. For a breath, the hold after the
            // peak has to end before the attack does, or the last two keys would be out of order.
            case RigRole::jaw:
                // Open before the blow and snapped shut on it; held open through a breath.
                if (family == AttackFamily::breath)
                    clips.attack->SetCurve(
                        path, AnimatedProperty::LocalEulerX,
                        AnimationCurve::Smooth({{0, rot.x},
                                                {peak, rot.x + 30},
                                                {peak + 0.6f * moves.recovery, rot.x + 30},
                                                {kAttack, rot.x}}));
                else
                    clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                           Pulse(rot.x, 25, peak * 0.5f, kAttack));
                break;
            case RigRole::beak:
                // A beak does not open: it stabs, a little further than the skull.
                clips.attack->SetCurve(path, AnimatedProperty::LocalPositionZ,
                                       Pulse(pos.z, 0.05f, peak, kAttack));
                break;
            // Ears mirror each other by side and start half a cycle away from the skull's nod.
            case RigRole::ear:
                clips.idle->SetCurve(path, AnimatedProperty::LocalEulerZ,
                                     Wave(rot.z, 5 * Side(part), kIdle, 0.5f));
                break;
            case RigRole::trunk:
                clips.idle->SetCurve(path, AnimatedProperty::LocalEulerX, Wave(rot.x, 6, kIdle, 0));
                // A swing adds this sideways lash to the lift below, which applies to every
                // family.
                if (family == AttackFamily::swing)
                    clips.attack->SetCurve(path, AnimatedProperty::LocalEulerY,
                                           Pulse(rot.y, -50, peak, kAttack));
                clips.attack->SetCurve(path, AnimatedProperty::LocalEulerX,
                                       Pulse(rot.x, -35, peak, kAttack));
                break;
            // The offset adds to the skull's own lunge, since the tongue is moved relative to its
            // parent.
            case RigRole::tongue:
                clips.attack->SetCurve(path, AnimatedProperty::LocalPositionZ,
                                       Pulse(pos.z, 0.08f, peak, kAttack));
                break;
            // Other parts have no curves and follow the skull.
            default:
                break;
        }
    }
    return clips;
}

}  // namespace zarnoth
