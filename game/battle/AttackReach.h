#pragma once

#include <vector>

#include "catalogue/SpeciesData.h"
#include "engine/core/Math.h"

// Where a blow lands, by the attack family of the head that strikes: a bite, a peck and a
// sting at the head's attack point, a charge along the path ahead of the body, a kick
// low behind and under it, a claw swipe across its front, a swing out to both sides and a
// breath in a cone from the mouth. The room is taken from the unit's frame and its parts
// at rest, never from the animation, so a battle is the same whether it is shown or not.
namespace zarnoth {

// The striking unit as the blow needs it, in the world.
struct Striker {
    AttackFamily family = AttackFamily::bite;
    engine::Vector3 position;  // the root, on the ground
    engine::Quaternion rotation = engine::Quaternion::identity();
    // Where the head's attack point stands when the blow lands.
    engine::Vector3 bite;
    // How far the running shape reaches ahead of the root, behind it (a negative value when
    // the shape's rear lies behind the root), and over it.
    float front = 0.5f;
    float back = -0.5f;
    float top = 1.0f;
    float attackRadius = 0.4f;
    float scale = 1.0f;
};

struct ReachCapsule {
    engine::Vector3 a, b;
    float radius = 0;
};

// The room of the blow as capsules, the ones to look in first first.
std::vector<ReachCapsule> ReachOf(const Striker& striker);

// How far a charger of `scale` runs forward through its wind-up, and the room just ahead
// of its chest where it runs into what stands there.
float ChargeLunge(float scale);
ReachCapsule ChargeContact(const Striker& striker);

// The breath's cone: its tip at the mouth, its length and half-angle for a head of `scale`.
float BreathLength(float scale);
// The cone's axis: from the mouth down to the ground half its length ahead.
engine::Vector3 BreathAxis(const Striker& striker);
inline constexpr float kBreathHalfAngle = 25.0f;
// Whether `point` (give or take `within`) lies within the breath of `striker`.
bool InBreath(const Striker& striker, engine::Vector3 point, float within = 0);

// How far a blow of `damage` pushes a victim of `mass` kg back, by the striker's family: a
// nudge that reads, never so far that the striker must run after its victim.
inline constexpr float kMaxKnockBack = 0.4f;
// How far a blow of `damage` pushes a victim of `mass` kg back, by the striker's family.
float KnockBackDistance(AttackFamily family, int damage, int mass);

}  // namespace zarnoth
