/*
 * Gives a head its clips, sounds, strike points and borrowed skin. Awake registers the clips with
 * the driver that the base class provides, and Start sets the idle clip going. An attack fades in
 * over idle and queues the return to it. Attack and death sounds share one audio source, created
 * when the first sound is played.
 */
#include "battle/AnimalHead.h"

#include "battle/AnimalBody.h"
#include "battle/AnimationManager.h"
#include "battle/SpeciesUnits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace zarnoth {

void AnimalHead::Awake() {
    // Must come first: the base call sets animationManager, which the lines below use.
    AnimalPart::Awake();
    if (AnimationManager* driver = animationManager.get()) {
        driver->AddAnimationClip(anim_attack);
        driver->AddAnimationClip(anim_idle);
    }
}

void AnimalHead::Start() {
    if (AnimationManager* driver = animationManager.get()) driver->PlayAnimation(anim_idle);
}

float AnimalHead::scale() const {
    const AnimalBody* body = GetAnimalBody();
    return body ? body->scale : 1.0f;
}

AnimalBody* AnimalHead::GetAnimalBody() const {
    return SpeciesUnits::GetAnimalBody(animal);
}

void AnimalHead::EnableAnimationAndPlayIdle(bool flag) {
    // Only true has an effect; passing false does not switch the driver back on.
    if (flag) EnableanimationManager(false);
}

float AnimalHead::FadeAtackToIdle() {
    AnimationManager* driver = animationManager.get();
    if (!anim_attack || !driver) return -1;
    driver->FadeAnimaion(anim_attack, 0.08f);
    const float length = anim_attack->length();
    // Idle starts when the attack clip ends: for a 1.2 second clip the fade begins at 1.2 and is
    // complete at 1.5.
    driver->FadeAnimationDelayed(length, anim_idle, 0.3f);
    return length;
}

void AnimalHead::PlayAttackAudio() {
    if (attack_s.empty()) return;
    // Indexing relies on the integer Range leaving out its upper bound: three sounds give 0, 1 or
    // 2. The check above keeps an empty list from being indexed.
    PlayAudio(attack_s[static_cast<size_t>(engine::Random::Range(0, int(attack_s.size())))]);
}

void AnimalHead::PlayDieAudio() {
    if (die_s.empty()) return;
    PlayAudio(die_s[static_cast<size_t>(engine::Random::Range(0, int(die_s.size())))]);
}

void AnimalHead::PlayAudio(const engine::AudioClipPtr& audioClip) {
    if (!attackaudioSource) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetSpatialBlend(1);
        source->SetMinDistance(1.8f);
        source->SetMaxDistance(25);
        source->SetPlayOnAwake(false);
        source->SetDopplerLevel(0);
        attackaudioSource = source;
    }
    engine::AudioSource* source = attackaudioSource.get();
    source->SetPitch(engine::Random::Range(0.9f, 1.1f));
    // One source plays one clip at a time, so a death cry cuts off an attack sound still playing.
    source->Stop();
    source->SetClip(audioClip);
    source->Play();
}

engine::Transform* AnimalHead::GetRealTransform() const {
    return attackPoint ? attackPoint.get() : gameObject()->transform();
}

engine::Vector3 AnimalHead::GetUpPos() const {
    // The offset follows the world's up, not the head's tilt. ReachOf in AttackReach.cpp uses the
    // same 0.6 and 0.9, so keep them in step.
    return GetRealTransform()->position() + engine::Vector3::up() * 0.6f;
}

engine::Vector3 AnimalHead::GetDownPos() const {
    return GetRealTransform()->position() - engine::Vector3::up() * 0.9f;
}

void AnimalHead::SetM(const std::shared_ptr<engine::Material>& mat) {
    for (MeshInehriteMaterial& slot : inehritedMaterial) {
        engine::MeshRenderer* renderer = slot.mesh.get();
        if (!renderer) continue;
        std::vector<std::shared_ptr<engine::Material>> mats = renderer->sharedMaterials();
        // A slot whose index does not fit its renderer is skipped, such as index 2 in a list of
        // two.
        if (slot.mat_index < 0 || slot.mat_index >= static_cast<int>(mats.size())) continue;
        mats[static_cast<size_t>(slot.mat_index)] = mat;
        renderer->SetSharedMaterials(mats);
        // Moved only after the renderer has been given the list, since the move leaves `mats`
        // without its contents.
        slot.oldmats = std::move(mats);
    }
}

void AnimalHead::CopyAuthored(const engine::Component& source) {
    AnimalPart::CopyAuthored(source);
    // Unchecked cast: the source must be an AnimalHead. attackPoint, inehritedMaterial and
    // attackaudioSource refer to particular scene objects and are not copied here.
    const auto& from = static_cast<const AnimalHead&>(source);
    criticalHitProbability = from.criticalHitProbability;
    powerAgainst = from.powerAgainst;
    attackRadius = from.attackRadius;
    anim_idle = from.anim_idle;
    anim_attack = from.anim_attack;
    attack_s = from.attack_s;
    die_s = from.die_s;
    hit_s = from.hit_s;
    moves = from.moves;
}

}  // namespace zarnoth
