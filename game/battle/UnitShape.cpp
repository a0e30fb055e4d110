#include "battle/UnitShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/AnimalBody.h"
#include "battle/UnitServices.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace zarnoth {

using engine::Quaternion;
using engine::Vector3;

namespace {

float Component(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Vector3 Axis(int axis) {
    return axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float MaxOf(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}

// The point of the segment a..b nearest to p.
Vector3 NearestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 <= 0) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Between the segments p1..q1 and p2..q2 (the classic clamped closest-points solution).
float SegmentDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    constexpr float kEpsilon = 1e-12f;
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) return r.magnitude();
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).magnitude();
}

// The square of BoxDistance, before its root.
float BoxSquareDistance(Vector3 local, Vector3 half) {
    const Vector3 outside{std::max(std::fabs(local.x) - half.x, 0.0f),
                          std::max(std::fabs(local.y) - half.y, 0.0f),
                          std::max(std::fabs(local.z) - half.z, 0.0f)};
    return outside.sqrMagnitude();
}

float BoxDistance(Vector3 local, Vector3 half) {
    return std::sqrt(BoxSquareDistance(local, half));
}

// BoxDistance(a) <= BoxDistance(b), with a root taken only where the squares alone cannot
// tell (two squares apart whose roots round to the same).
bool NoFartherFromBox(Vector3 a, Vector3 b, Vector3 half) {
    const float sa = BoxSquareDistance(a, half), sb = BoxSquareDistance(b, half);
    return sa <= sb || std::sqrt(sa) == std::sqrt(sb);
}

}  // namespace

// --- shapes ---

bool PartShape::Of(const engine::Collider& collider, const engine::Transform* root,
                   PartShape& out) {
    const engine::Transform* t = collider.transform();
    const Vector3 scale = Abs(t->lossyScale());
    Vector3 centre;
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        out.kind = Kind::sphere;
        out.radius = std::max(sphere->radius() * MaxOf(scale), 1e-4f);
        centre = sphere->center();
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        const int axis = capsule->direction();
        const float along = Component(scale, axis);
        const float across = axis == 0   ? std::max(scale.y, scale.z)
                             : axis == 1 ? std::max(scale.x, scale.z)
                                         : std::max(scale.x, scale.y);
        out.kind = Kind::capsule;
        out.axis = axis;
        out.radius = std::max(capsule->radius() * across, 1e-4f);
        out.halfLength = std::max(capsule->height() * along - 2 * out.radius, 0.0f) * 0.5f;
        centre = capsule->center();
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        out.kind = Kind::box;
        const Vector3 size = Abs(box->size());
        out.halfExtents = Vector3{size.x * scale.x, size.y * scale.y, size.z * scale.z} * 0.5f;
        centre = box->center();
    } else {
        return false;
    }
    const Vector3 world = t->TransformPoint(centre);
    if (!root) {
        out.centre = world;
        out.rotation = t->rotation();
        return true;
    }
    const Quaternion inverse = Quaternion::Inverse(root->rotation());
    out.centre = inverse * (world - root->position());
    out.rotation = Quaternion::Normalize(inverse * t->rotation());
    return true;
}

PartShape PartShape::Placed(Vector3 position, Quaternion turn) const {
    PartShape placed = *this;
    placed.centre = position + turn * centre;
    placed.rotation = turn * rotation;
    return placed;
}

float PartShape::reach() const {
    switch (kind) {
        case Kind::sphere:
            return radius;
        case Kind::capsule:
            return halfLength + radius;
        case Kind::box:
            return halfExtents.magnitude();
    }
    return 0;
}

float PartShape::DistanceTo(Vector3 point) const {
    const Vector3 local = Quaternion::Inverse(rotation) * (point - centre);
    switch (kind) {
        case Kind::sphere:
            return std::max(local.magnitude() - radius, 0.0f);
        case Kind::capsule: {
            const Vector3 end = Axis(axis) * halfLength;
            return std::max((local - NearestOnSegment(-end, end, local)).magnitude() - radius,
                            0.0f);
        }
        case Kind::box:
            return BoxDistance(local, halfExtents);
    }
    return 0;
}

float PartShape::DistanceTo(Vector3 a, Vector3 b) const {
    const Quaternion inverse = Quaternion::Inverse(rotation);
    const Vector3 la = inverse * (a - centre), lb = inverse * (b - centre);
    switch (kind) {
        case Kind::sphere:
            return std::max(NearestOnSegment(la, lb, Vector3::zero()).magnitude() - radius, 0.0f);
        case Kind::capsule: {
            const Vector3 end = Axis(axis) * halfLength;
            return std::max(SegmentDistance(la, lb, -end, end) - radius, 0.0f);
        }
        case Kind::box: {
            // The distance to a box is convex along a segment: narrow the parameter down.
            float lo = 0, hi = 1;
            for (int i = 0; i < 40; ++i) {
                const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
                if (NoFartherFromBox(Vector3::LerpUnclamped(la, lb, m1),
                                     Vector3::LerpUnclamped(la, lb, m2), halfExtents))
                    hi = m2;
                else
                    lo = m1;
            }
            return BoxDistance(Vector3::LerpUnclamped(la, lb, 0.5f * (lo + hi)), halfExtents);
        }
    }
    return 0;
}

namespace {

// More than the measure of a segment's distance to a box can be off by rounding.
constexpr float kRounding = 1e-3f;

// No point of the segment la..lb (in the box's frame) is nearer the box than the segment's
// own box is.
float BoxGap(Vector3 la, Vector3 lb, Vector3 half) {
    const Vector3 lo = Vector3::Min(la, lb), hi = Vector3::Max(la, lb);
    const Vector3 gap{std::max({lo.x - half.x, -half.x - hi.x, 0.0f}),
                      std::max({lo.y - half.y, -half.y - hi.y, 0.0f}),
                      std::max({lo.z - half.z, -half.z - hi.z, 0.0f})};
    return gap.magnitude();
}

}  // namespace

float PartShape::DistanceTo(Vector3 a, Vector3 b, float within) const {
    if (kind == Kind::box) {
        // Where the gap is clearly wider than `within`, the measure comes out above it too.
        const Quaternion inverse = Quaternion::Inverse(rotation);
        const float gap = BoxGap(inverse * (a - centre), inverse * (b - centre), halfExtents);
        if (gap > within + kRounding) return gap;
    }
    return DistanceTo(a, b);
}

bool PartShape::Reaches(Vector3 a, Vector3 b, float within) const {
    if (kind == Kind::box) {
        const Quaternion inverse = Quaternion::Inverse(rotation);
        const Vector3 la = inverse * (a - centre), lb = inverse * (b - centre);
        if (BoxGap(la, lb, halfExtents) > within + kRounding) return false;
        // The measure finds the nearest point of the segment, so it comes out no farther
        // than any point of it.
        for (float t : {0.0f, 0.5f, 1.0f}) {
            if (BoxDistance(Vector3::LerpUnclamped(la, lb, t), halfExtents) < within - kRounding)
                return true;
        }
    }
    return DistanceTo(a, b) <= within;
}

PartShape BoxAround(const std::vector<PartShape>& shapes) {
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const PartShape& s : shapes) {
        // The corners of each shape's own box, in the common frame.
        Vector3 half = s.halfExtents;
        if (s.kind != PartShape::Kind::box) {
            half = Vector3::one() * s.radius +
                   Axis(s.axis) * s.halfLength * (s.kind == PartShape::Kind::capsule ? 1.0f : 0);
        }
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p = s.centre + s.rotation * Vector3{corner & 1 ? half.x : -half.x,
                                                              corner & 2 ? half.y : -half.y,
                                                              corner & 4 ? half.z : -half.z};
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    }
    PartShape box;
    box.kind = PartShape::Kind::box;
    if (shapes.empty()) {
        box.halfExtents = Vector3::one() * 0.25f;
        return box;
    }
    box.centre = (lo + hi) * 0.5f;
    box.halfExtents = (hi - lo) * 0.5f;
    return box;
}

// --- the grid ---

namespace {

using Entry = UnitGridCells::Entry;
using Grid = UnitGridCells;

void Build(Grid& g) {
    g.entries.clear();
    g.shapes.clear();
    // World shapes first, so that their storage stays put once the entries point in.
    std::vector<std::pair<int, int>> worldRanges;
    for (AnimalBody* unit : UnitServices::Get().AliveAnimals()) {
        if (!unit || !unit->alive() || !unit->gameObject()->activeInHierarchy()) continue;
        Entry e;
        e.unit = unit;
        const PartShape* box = unit->QueryBox();
        if (box) {
            const engine::Transform* t = unit->transform();
            e.placed = true;
            e.position = t->position();
            const Quaternion rotation = t->rotation();
            e.inverse = Quaternion::Inverse(rotation);
            e.shapes = unit->RestParts().data();
            e.box = box;
            e.count = static_cast<int>(unit->RestParts().size());
            const Vector3 centre = e.position + rotation * box->centre;
            const Vector3 r = Vector3::one() * box->reach();
            e.lo = centre - r;
            e.hi = centre + r;
            worldRanges.emplace_back(-1, 0);
        } else {
            const int first = static_cast<int>(g.shapes.size());
            unit->ShapesForQueries(g.shapes);
            e.count = static_cast<int>(g.shapes.size()) - first;
            worldRanges.emplace_back(first, e.count);
        }
        if (e.count == 0) {
            worldRanges.pop_back();
            continue;
        }
        g.entries.push_back(e);
    }
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
    for (size_t index = 0; index < g.entries.size(); ++index) {
        Entry& e = g.entries[index];
        if (!e.placed) {
            e.shapes = g.shapes.data() + worldRanges[index].first;
            e.lo = Vector3{1e9f, 1e9f, 1e9f};
            e.hi = -e.lo;
            for (int i = 0; i < e.count; ++i) {
                const Vector3 r = Vector3::one() * e.shapes[i].reach();
                e.lo = Vector3::Min(e.lo, e.shapes[i].centre - r);
                e.hi = Vector3::Max(e.hi, e.shapes[i].centre + r);
            }
        }
        lo = Vector3::Min(lo, e.lo);
        hi = Vector3::Max(hi, e.hi);
    }
    if (g.entries.empty()) lo = hi = Vector3{};
    g.grid.File({lo.x, hi.x, lo.z, hi.z}, static_cast<int>(g.entries.size()), [&](int i) {
        const Entry& e = g.entries[static_cast<size_t>(i)];
        return GroundBounds{e.lo.x, e.hi.x, e.lo.z, e.hi.z};
    });
    g.seen.assign(g.entries.size(), 0);
    g.stamp = 0;
    g.frame = engine::Time::frameCount();
    g.dirty = false;
}

// The grid of the running session, built anew at the first question of a frame.
Grid& Current() {
    Grid& g = UnitGrid::cells();
    if (g.dirty || g.frame != engine::Time::frameCount()) Build(g);
    if (++g.stamp == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0u);
        g.stamp = 1;
    }
    return g;
}

// Calls visit(index) once for every entry whose box meets the box lo..hi.
template <class Visit>
void EachEntryIn(Grid& g, Vector3 lo, Vector3 hi, Visit&& visit) {
    const GroundCells& cells = g.grid;
    cells.EachCell({lo.x, hi.x, lo.z, hi.z}, [&](size_t cell) {
        for (int m = cells.start[cell]; m < cells.start[cell + 1]; ++m) {
            const int index = cells.items[static_cast<size_t>(m)];
            unsigned& mark = g.seen[static_cast<size_t>(index)];
            if (mark == g.stamp) continue;
            mark = g.stamp;
            const Entry& e = g.entries[static_cast<size_t>(index)];
            if (e.hi.x < lo.x || e.lo.x > hi.x || e.hi.y < lo.y || e.lo.y > hi.y || e.hi.z < lo.z ||
                e.lo.z > hi.z)
                continue;
            visit(index, e);
        }
    });
}

// How near the point a (or the segment a..b) comes to a part of the entry, measured in
// the unit's own frame, when some part lies within `radius`; otherwise above `radius`.
// `nearest`: the least distance of its parts; otherwise that of the first part found
// within reach. A part whose ball lies beyond the best distance so far is not measured.
float Measure(const Entry& e, Vector3 a, Vector3 b, bool segment, float radius, bool nearest) {
    const Vector3 la = e.Local(a), lb = segment ? e.Local(b) : la;
    auto measure = [&](const PartShape& shape, float best) {
        const Vector3 closest = segment ? NearestOnSegment(la, lb, shape.centre) : la;
        if ((closest - shape.centre).magnitude() - shape.reach() > best) return best + 1;
        return segment ? shape.DistanceTo(la, lb, best) : shape.DistanceTo(la);
    };
    const float missed = radius + 1;
    if (e.box) {
        const Vector3 closest = segment ? NearestOnSegment(la, lb, e.box->centre) : la;
        if ((closest - e.box->centre).magnitude() - e.box->reach() > radius) return missed;
        if (segment ? !e.box->Reaches(la, lb, radius) : e.box->DistanceTo(la) > radius)
            return missed;
    }
    float best = radius;
    bool touched = false;
    for (int i = 0; i < e.count && (nearest || !touched); ++i) {
        const float d = measure(e.shapes[i], best);
        if (d <= best) {
            best = d;
            touched = true;
        }
    }
    return touched ? best : missed;
}

// The box of the point a (or the segment a..b) grown by `radius`.
void Reach(Vector3 a, Vector3 b, float radius, Vector3& lo, Vector3& hi) {
    lo = Vector3::Min(a, b) - Vector3::one() * radius;
    hi = Vector3::Max(a, b) + Vector3::one() * radius;
}

// The units near the point a (or the segment a..b), nearest first (ties in list order).
std::vector<UnitGrid::Found> Query(Vector3 a, Vector3 b, bool segment, float radius,
                                   const AnimalBody* except) {
    Grid& g = Current();
    Vector3 lo, hi;
    Reach(a, b, radius, lo, hi);
    std::vector<std::pair<int, float>> hits;
    EachEntryIn(g, lo, hi, [&](int index, const Entry& e) {
        if (e.unit == except) return;
        const float d = Measure(e, a, b, segment, radius, true);
        if (d <= radius) hits.emplace_back(index, d);
    });
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return x.second != y.second ? x.second < y.second : x.first < y.first;
    });
    std::vector<UnitGrid::Found> out;
    out.reserve(hits.size());
    for (const auto& [index, d] : hits)
        out.push_back({g.entries[static_cast<size_t>(index)].unit, d});
    return out;
}

// More than a part's measure can be off from its box's by rounding.
constexpr float kMeasureSlack = 1e-3f;

// What a probe of `self` finds: of its valid enemies within reach only the nearest (ties
// in list order) is measured to the end, the others only as far as they could still be
// nearer; any other unit counts only when no enemy is there, and only as being there.
UnitGrid::Front ProbeQuery(Vector3 a, Vector3 b, bool segment, float radius,
                           const AnimalBody& self) {
    Grid& g = Current();
    Vector3 lo, hi;
    Reach(a, b, radius, lo, hi);
    UnitGrid::Front front;
    int enemyIndex = -1;
    float enemyDistance = radius;
    std::vector<int>& others = g.others;
    others.clear();
    EachEntryIn(g, lo, hi, [&](int index, const Entry& e) {
        if (e.unit == &self) return;
        if (!e.unit->IsReadyFight(self)) {
            if (!front.enemy) others.push_back(index);
            return;
        }
        // An enemy farther than the nearest so far loses to it: it need only be measured
        // up to there, with room for the rounding of its box against its parts.
        const float within = front.enemy ? std::min(radius, enemyDistance + kMeasureSlack) : radius;
        const float d = Measure(e, a, b, segment, within, true);
        if (d > within) return;
        if (!front.enemy || d < enemyDistance || (d == enemyDistance && index < enemyIndex)) {
            front.enemy = e.unit;
            enemyIndex = index;
            enemyDistance = d;
        }
    });
    if (front.enemy) return front;
    for (int index : others) {
        if (Measure(g.entries[static_cast<size_t>(index)], a, b, segment, radius, false) <=
            radius) {
            front.blocked = true;
            break;
        }
    }
    return front;
}

}  // namespace

UnitGridCells& UnitGrid::cells() {
    return SessionPart<UnitGridCells>();
}

std::vector<UnitGrid::Found> UnitGrid::Near(Vector3 point, float radius, const AnimalBody* except) {
    return Query(point, point, false, radius, except);
}

UnitGrid::Front UnitGrid::Probe(Vector3 point, float radius, const AnimalBody& self) {
    return ProbeQuery(point, point, false, radius, self);
}

UnitGrid::Front UnitGrid::Probe(Vector3 a, Vector3 b, float radius, const AnimalBody& self) {
    return ProbeQuery(a, b, true, radius, self);
}

std::vector<UnitGrid::Found> UnitGrid::Near(Vector3 a, Vector3 b, float radius,
                                            const AnimalBody* except) {
    return Query(a, b, true, radius, except);
}

void UnitGrid::Invalidate() {
    cells().dirty = true;
}

}  // namespace zarnoth
