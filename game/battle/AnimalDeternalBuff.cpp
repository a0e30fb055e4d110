/*
 * Keeps a timed buff on a unit. Awake fixes the end time, puts an effect under the unit's
 * transform, and schedules the effect and the buff itself to be destroyed after the same delay.
 * OnDestroy covers the case where the buff goes first.
 */
#include "battle/AnimalDeternalBuff.h"

#include <algorithm>
#include "battle/AnimalBody.h"
#include "core/SessionPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace zarnoth {

BuffLook& AnimalDeternalBuff::look() {
    return SessionPart<BuffLook>();
}

namespace {

// A steady golden shimmer around the unit, for content without its own effect.
engine::GameObject* BuiltInEffect(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("DeternalEffect", parent);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->looping = true;
    particles->duration = 1;
    // 30 particles a second living 0.6 to 1 second keep roughly 18 to 30 in the air, with no
    // bursts to break the steady glow.
    particles->rateOverTime = 30;
    particles->burstCount = 0;
    particles->startLifetime = {0.6f, 1.0f};
    particles->startSpeed = {0.3f, 0.8f};
    particles->startSize = {0.08f, 0.16f};
    particles->startColor = {1.0f, 0.85f, 0.3f, 0.9f};
    particles->endColor = {1.0f, 0.6f, 0.1f, 0};
    particles->shape = engine::ParticleShape::Sphere;
    particles->shapeRadius = 0.7f;
    return go;
}

}  // namespace

float AnimalDeternalBuff::secondsLeft() const {
    // Clamped at zero: with endTime 50 it gives 5 at time 45 and 0 at time 52.
    return std::max(0.0f, endTime - engine::Time::time());
}

void AnimalDeternalBuff::Awake() {
    // `time` is read only in Awake, so changing it later moves neither endTime nor the scheduled
    // destruction.
    endTime = engine::Time::time() + static_cast<float>(time);
    engine::Transform* parent = transform();
    const engine::Template* effectResource = look().effectResource;
    // A resource without a root counts as missing.
    engine::GameObject* shown = effectResource && effectResource->root()
                                    ? engine::Instantiate(*effectResource, parent)
                                    : BuiltInEffect(parent);
    if (shown) {
        shown->transform()->SetLocalPosition(engine::Vector3::zero());
        effect = shown;
        engine::Destroy(shown, static_cast<float>(time));
    }
    engine::Destroy(this, static_cast<float>(time));
}

void AnimalDeternalBuff::OnDestroy() {
    // Removed early (the unit left the scene, or code took the buff away): the effect
    // goes with it.
    engine::GameObject* shown = effect.get();
    if (shown && shown->alive()) engine::Destroy(shown);
}

}  // namespace zarnoth
