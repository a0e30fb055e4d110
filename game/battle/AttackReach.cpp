#include "battle/AttackReach.h"

#include <algorithm>
#include <cmath>

namespace zarnoth {

using engine::Vector3;

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.sqrMagnitude() > 0 ? v.normalized() : Vector3::forward();
}

}  // namespace

Vector3 BreathAxis(const Striker& s) {
    // Down from the mouth to the ground half the cone's length ahead, so the flames reach
    // a small animal at the feet as well as a tall one in front.
    const Vector3 forward = Flat(s.rotation * Vector3::forward());
    const float drop = std::max(0.0f, s.bite.y - s.position.y);
    return (forward * (0.5f * BreathLength(s.scale)) - Vector3::up() * drop).normalized();
}

float ChargeLunge(float scale) {
    return 0.6f * scale;
}

ReachCapsule ChargeContact(const Striker& s) {
    const Vector3 forward = Flat(s.rotation * Vector3::forward());
    const float height = std::clamp(0.5f * s.top, s.attackRadius, 1.2f);
    const Vector3 from = s.position + Vector3::up() * height + forward * s.front;
    return {from, from + forward * (0.5f * s.attackRadius), std::max(s.attackRadius, height)};
}

float BreathLength(float scale) {
    return 1.5f + 1.5f * scale;
}

std::vector<ReachCapsule> ReachOf(const Striker& s) {
    const Vector3 forward = Flat(s.rotation * Vector3::forward());
    const Vector3 right = Flat(s.rotation * Vector3::right());
    const Vector3 up = Vector3::up();
    const Vector3 ground = s.position;
    const float r = s.attackRadius;
    const float headHeight = std::max(0.0f, s.bite.y - ground.y);
    std::vector<ReachCapsule> out;
    // From the ground to a little over the head, so a tall head finds a short victim and a
    // short head a tall one: only the distance across the ground counts.
    const Vector3 down{s.bite.x, std::min(ground.y, s.bite.y - 0.9f), s.bite.z};
    const ReachCapsule atHead{s.bite + up * 0.6f, down, r};
    switch (s.family) {
        case AttackFamily::bite:
        case AttackFamily::peck:
        case AttackFamily::sting:
            out.push_back(atHead);
            break;
        case AttackFamily::charge: {
            // Whatever stands in the path of the body, from its front a lunge ahead, at
            // the height of its chest and down to the ground.
            const float height = std::clamp(0.5f * s.top, r, 1.2f);
            const float lunge = ChargeLunge(s.scale) + r;
            const Vector3 from = ground + up * height + forward * s.front;
            out.push_back({from, from + forward * lunge, std::max(r, height)});
            // and whatever the horns meet on the way.
            out.push_back(atHead);
            break;
        }
        case AttackFamily::kick: {
            // Low along the legs: from a kick's length behind the rear to just before the
            // front, under the belly between.
            const float height = std::clamp(0.3f * s.top, 0.2f, 0.6f);
            const float kick = 0.5f * s.scale + r;
            const Vector3 low = ground + up * height;
            out.push_back(
                {low + forward * (s.back - kick), low + forward * (s.front + 0.3f), height + 0.1f});
            break;
        }
        case AttackFamily::claw: {
            // Across the front at the height of the head, a paw's width either side.
            const float height = std::max(r, 0.6f * headHeight);
            const float width = 0.25f * s.scale + 0.5f * r;
            const Vector3 centre = ground + up * height + forward * (s.front + 0.15f);
            out.push_back({centre - right * width, centre + right * width, r + 0.1f});
            out.push_back(atHead);
            break;
        }
        case AttackFamily::swing: {
            // Out to both sides across the front of the body, low, where the tail or the
            // trunk sweeps.
            const float height = 0.5f * r;
            const float span = 0.4f * s.scale + 0.6f;
            const Vector3 centre = ground + up * height + forward * (s.front + 0.3f);
            out.push_back({centre - right * span, centre + right * span, r});
            // On its way across it sweeps the whole front, from the ground to over the top.
            const Vector3 front = ground + forward * (s.front + 0.3f);
            out.push_back({front, front + up * (s.top + 0.3f), r});
            out.push_back(atHead);
            break;
        }
        case AttackFamily::breath: {
            // The cone from the mouth laid as a row of capsules that widen with it, each
            // as wide as the cone at its far end.
            const float length = BreathLength(s.scale);
            const float slope = std::tan(kBreathHalfAngle * engine::Mathf::Deg2Rad);
            const Vector3 axis = BreathAxis(s);
            constexpr int kSteps = 4;
            for (int i = 0; i < kSteps; ++i) {
                const float t0 = length * static_cast<float>(i) / kSteps;
                const float t1 = length * static_cast<float>(i + 1) / kSteps;
                out.push_back(
                    {s.bite + axis * t0, s.bite + axis * t1, std::max(r * 0.5f, slope * t1)});
            }
            // and at the mouth itself, as a bite would.
            out.push_back(atHead);
            break;
        }
    }
    return out;
}

bool InBreath(const Striker& s, Vector3 point, float within) {
    const Vector3 forward = BreathAxis(s);
    const Vector3 d = point - s.bite;
    const float along = Vector3::Dot(d, forward);
    if (along < -within || along > BreathLength(s.scale) + within) return false;
    const float across = (d - forward * along).magnitude();
    const float slope = std::tan(kBreathHalfAngle * engine::Mathf::Deg2Rad);
    return across <= slope * std::max(0.0f, along) + std::max(within, s.attackRadius * 0.5f);
}

float KnockBackDistance(AttackFamily family, int damage, int mass) {
    if (damage <= 0) return 0;
    const float weight = family == AttackFamily::charge  ? 1.5f
                         : family == AttackFamily::kick  ? 1.3f
                         : family == AttackFamily::swing ? 1.2f
                                                         : 1.0f;
    const float push = 0.06f * weight * static_cast<float>(damage) /
                       std::sqrt(static_cast<float>(std::max(mass, 1)));
    return std::min(kMaxKnockBack, push);
}

}  // namespace zarnoth
