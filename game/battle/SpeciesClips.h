#pragma once

#include <vector>

#include "catalogue/SpeciesData.h"
#include "engine/animation/AnimationClip.h"

// The clips of a species, generated from the roles of its rig's parts: legs step in
// their gait order, wings flap, tails and fins sway, the torso bobs and lunges, the
// head strikes as its attack family does. Curves are keyed on the parts' paths under the animated
// object ("torso/leg_fl"), as absolute values around each part's rest pose.
namespace zarnoth {

struct BodyClips {
    engine::AnimationClipPtr idle, walk, attack, jink;
};

struct HeadClips {
    engine::AnimationClipPtr idle, attack;
};

// The path of every part of `rig` relative to the object that carries the rig.
std::vector<std::string> RigPaths(const std::vector<RigPart>& rig);

// The walk, attack and side-step last as long as `moves` says; the attack clips move as its
// family strikes, through the blow at its wind-up to a peak just after.
BodyClips MakeBodyClips(const std::vector<RigPart>& rig, const SpeciesMoves& moves);
HeadClips MakeHeadClips(const std::vector<RigPart>& rig, const SpeciesMoves& moves);

}  // namespace zarnoth
