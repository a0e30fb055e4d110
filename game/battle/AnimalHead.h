#pragma once

#include <memory>
#include <vector>

#include "battle/AnimalPart.h"
#include "catalogue/PowerData.h"
#include "catalogue/SpeciesData.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;

// A material slot of a head that takes a foreign body's skin.
struct MeshInehriteMaterial {
    engine::Ref<engine::MeshRenderer> mesh;
    int mat_index = 0;
    // The renderer's material list after the skin was put on.
    std::vector<std::shared_ptr<engine::Material>> oldmats;
};

// The head of a unit: what it hits with, how far it reaches, its sounds and its own
// idle and attack animations.
class AnimalHead : public AnimalPart {
  public:
    engine::AnimationClipPtr anim_idle, anim_attack;
    int criticalHitProbability = 15;
    powerData powerAgainst;
    std::vector<engine::AudioClipPtr> attack_s, die_s;
    // The sound of a blow of this head's family landing, heard from its victim.
    engine::AudioClipPtr hit_s;
    // The attack family and pace of the head's species (its walk and side-step unused).
    SpeciesMoves moves;
    engine::Ref<engine::Transform> attackPoint;
    float attackRadius = 0.4f;
    std::vector<MeshInehriteMaterial> inehritedMaterial;
    engine::Ref<engine::AudioSource> attackaudioSource;

    // `scale` of the catalogue body of this head's species (1 when unknown).
    float scale() const;

    // The game's name for it: with `flag` the head's animation stops (its body fell).
    void EnableAnimationAndPlayIdle(bool flag) override;
    // Fades to the attack clip and back to idle; returns the attack clip's length, or
    // -1 (and nothing played) without one.
    float FadeAtackToIdle();
    void PlayAttackAudio();
    void PlayDieAudio();
    void PlayAudio(const engine::AudioClipPtr& audioClip);
    engine::Transform* GetRealTransform() const;
    engine::Vector3 GetUpPos() const;
    engine::Vector3 GetDownPos() const;
    AnimalBody* GetAnimalBody() const;
    // Gives every listed material slot the body material `mat`.
    void SetM(const std::shared_ptr<engine::Material>& mat);

    void Awake() override;
    void Start() override;
    void CopyAuthored(const engine::Component& source) override;
};

}  // namespace zarnoth
