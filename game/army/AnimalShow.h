#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;

// What the animal box and the fusion machine share: a new animal standing on a stand as a
// display copy, and the show that opens on it.

// Sends the animal standing on `stand` (its first child not already on its way out), if
// any, away.
void ClearStand(const engine::Transform* stand);
// Makes `unit` a child of `stand` at its origin, unturned; a battle unit becomes a display
// copy without a running body.
void PutOnStand(engine::GameObject* unit, engine::Transform* stand);

// A sound of the content's recipes for a show, rendered once; null (with a line in the log)
// when it is missing.
engine::AudioClipPtr ShowSound(const std::string& name);

// The show: `clip` plays from its start with `sound`; after 1.5 s the animal `u` starts
// its idle; the show ends when the clip's time is up (`throughEnd`: only once it is past
// its end) or when the player holds the skip input, then the sound stops, the skip sound
// plays when more than 1.5 s were cut, the gamepad rumbles and the clip holds its pose
// `finalPoseBeforeEnd` seconds before its end. Returns at once, with nothing played,
// when there is no such clip.
engine::Routine PlayAnimalShow(engine::Animation* animation, std::string clip,
                               engine::AudioSource* sound, AnimalBody& u, float finalPoseBeforeEnd,
                               bool throughEnd);

}  // namespace zarnoth
