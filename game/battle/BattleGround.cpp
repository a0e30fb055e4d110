#include "battle/BattleGround.h"

#include <algorithm>
#include <cmath>

#include "battle/AnimalBody.h"
#include "core/SessionPart.h"

namespace zarnoth {

using engine::Vector2;
using engine::Vector3;

namespace {

// How much of its pace a unit loses per unit of rise along its way, climbing and
// going down.
constexpr float kUphillCost = 1.6f;
constexpr float kDownhillCost = 0.4f;
// Room left between a unit and what it goes round.
constexpr float kClearance = 0.25f;
// How far past its own body a unit looks for obstacles on its way.
constexpr float kLookAhead = 3.0f;
// Closer than this to its goal a unit stops steering and only slides along what it meets.
constexpr float kNoSteerNearGoal = 1.0f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

Vector2 Unit(Vector2 v) {
    const float m = v.magnitude();
    return m > 1e-6f ? v / m : Vector2{};
}

Vector2 Turned(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float PointSegment(Vector2 p, Vector2 a, Vector2 b) {
    BattleGround::Obstacle o{a, b, 0};
    return Vector2::Distance(p, o.Closest(p));
}

// The distance between the segments a-b and c-d.
float SegmentSegment(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const Vector2 r = b - a, s = d - c;
    const float denominator = Cross(r, s);
    if (std::fabs(denominator) > 1e-9f) {
        const float t = Cross(c - a, s) / denominator, u = Cross(c - a, r) / denominator;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return 0;
    }
    return std::min(std::min(PointSegment(a, c, d), PointSegment(b, c, d)),
                    std::min(PointSegment(c, a, b), PointSegment(d, a, b)));
}

// The cap's height over the floor at `d` from its middle.
float CapHeight(const BattleGround::Hill& h, float d) {
    if (d >= h.radius) return 0;
    const float big = h.SphereRadius();
    return std::max(0.0f, std::sqrt(big * big - d * d) - (big - h.height));
}

}  // namespace

bool BattleGround::Pool::Covers(float x, float z) const {
    const Vector2 d{x - centre.x, z - centre.y};
    if (radius > 0) return d.sqrMagnitude() <= radius * radius;
    return std::fabs(d.x) <= half.x && std::fabs(d.y) <= half.y;
}

Vector2 BattleGround::Obstacle::Closest(Vector2 p) const {
    const Vector2 ab = b - a;
    const float length = ab.sqrMagnitude();
    if (length < 1e-9f) return a;
    const float t = std::clamp(Vector2::Dot(p - a, ab) / length, 0.0f, 1.0f);
    return a + ab * t;
}

float BattleGround::StandingHeight(float x, float z, float footprint) const {
    float top = 0;
    for (const Hill& h : hills) {
        const float d = Vector2::Distance({x, z}, h.centre);
        top = std::max(top, CapHeight(h, std::max(0.0f, d - footprint)));
    }
    return floor + top;
}

Vector2 BattleGround::Rise(float x, float z) const {
    float top = 0;
    Vector2 rise;
    for (const Hill& h : hills) {
        const Vector2 towards = h.centre - Vector2{x, z};
        const float d = towards.magnitude();
        const float height = CapHeight(h, d);
        if (height <= top) continue;
        top = height;
        const float big = h.SphereRadius();
        rise = towards / std::sqrt(std::max(big * big - d * d, 1e-6f));
    }
    return rise;
}

float BattleGround::SpeedFactor(Vector3 at, Vector3 heading) const {
    float factor = 1;
    const Vector2 way = Unit(Flat(heading));
    if (!hills.empty()) {
        const float climb = Vector2::Dot(Rise(at.x, at.z), way);
        factor /= 1 + kUphillCost * std::max(climb, 0.0f) + kDownhillCost * std::max(-climb, 0.0f);
    }
    for (const Pool& pool : pools)
        if (pool.Covers(at.x, at.z)) {
            factor *= pool.speed;
            break;
        }
    return factor;
}

Vector3 BattleGround::Steer(Vector3 at, Vector3 heading, float radius, Vector3 goal) const {
    const Vector2 p = Flat(at), way = Unit(Flat(heading)), target = Flat(goal);
    const float look =
        std::min(radius + kLookAhead, Vector2::Distance(p, target) - kNoSteerNearGoal);
    if (obstacles.empty() || look <= 0 || way.sqrMagnitude() == 0) return heading;
    const Vector2 end = p + way * look;
    // The nearest obstacle the way ahead comes too close to.
    const Obstacle* block = nullptr;
    float nearest = 0;
    for (const Obstacle& o : obstacles) {
        const float room = o.radius + radius + kClearance;
        if (SegmentSegment(p, end, o.a, o.b) >= room) continue;
        const Vector2 closest = o.Closest(p);
        const float d = Vector2::Distance(p, closest);
        // Already beside it and walking away from it: not in the way.
        if (d < room && Vector2::Dot(way, p - closest) > 0) continue;
        if (!block || d < nearest) {
            block = &o;
            nearest = d;
        }
    }
    if (!block) return heading;
    const Obstacle& o = *block;
    const float room = o.radius + radius + kClearance;
    const Vector2 toGoal = Unit(target - p);
    const bool wall = (o.b - o.a).sqrMagnitude() > 1e-6f;
    // Round a rock on the side nearer the goal; along a wall to the end that makes the
    // shorter way, keeping to this side of it.
    Vector2 corner = o.a, along;
    if (wall) {
        const float viaA = Vector2::Distance(p, o.a) + Vector2::Distance(o.a, target);
        const float viaB = Vector2::Distance(p, o.b) + Vector2::Distance(o.b, target);
        corner = viaA <= viaB ? o.a : o.b;
        along = Unit((viaA <= viaB ? o.b : o.a) - corner);
    }
    const auto pick = [&](Vector2 first, Vector2 second) {
        if (wall) return Vector2::Dot(first, along) <= Vector2::Dot(second, along) ? first : second;
        return Vector2::Dot(first, toGoal) >= Vector2::Dot(second, toGoal) ? first : second;
    };
    const Vector2 toCorner = corner - p;
    const float d = toCorner.magnitude();
    Vector2 chosen;
    if (d > room) {
        // Along one of the two lines that touch the circle of room round the corner.
        const float angle = std::asin(std::clamp(room / d, 0.0f, 1.0f));
        chosen = pick(Turned(toCorner / d, angle), Turned(toCorner / d, -angle));
    } else {
        // Touching it: round it, at right angles to the way out of it.
        const Vector2 out = Unit(p - o.Closest(p));
        chosen = pick({-out.y, out.x}, {out.y, -out.x});
    }
    return {chosen.x, 0, chosen.y};
}

Vector3 BattleGround::PushOut(Vector3 at, float radius) const {
    Vector2 p = Flat(at);
    // Twice over, so a unit pushed from one obstacle into the next comes out of both.
    for (int pass = 0; pass < 2; ++pass)
        for (const Obstacle& o : obstacles) {
            const float room = o.radius + radius;
            const Vector2 closest = o.Closest(p);
            const Vector2 out = p - closest;
            const float d = out.magnitude();
            if (d >= room) continue;
            const Vector2 side = d > 1e-6f ? out / d : Unit(Vector2{-(o.b - o.a).y, (o.b - o.a).x});
            p = closest + (side.sqrMagnitude() > 0 ? side : Vector2{1, 0}) * room;
        }
    return {p.x, at.y, p.y};
}

Vector3 BattleGround::Place(Vector3 at, float radius) const {
    if (empty()) return at;
    Vector3 p = PushOut(at, radius + kClearance);
    p.y = StandingHeight(p.x, p.z, radius);
    return p;
}

float GroundFootprint(const AnimalBody& unit) {
    return std::clamp(unit.FrontReach() * 0.8f, 0.3f, 2.0f);
}

BattleGround& BattleGround::current() {
    return SessionPart<BattleGround>();
}

}  // namespace zarnoth
