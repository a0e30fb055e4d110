/*
 * Takes a snapshot of the running boxes of living, non-kinematic crowd bodies, files them in
 * ground cells, tests neighbours pair by pair and gives each overlapping body one summed push. The
 * boxes stay fixed during the pass, so the outcome of one pair does not move the box another pair
 * is tested with. Members, grid and bounds are session state and must be filled in that order: the
 * grid's items are member indices, and the bounds follow the items.
 */
#include "battle/UnitCrowd.h"

#include <algorithm>
#include <cmath>

#include "battle/AnimalBody.h"
#include "battle/UnitServices.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace zarnoth {

namespace {

using engine::Quaternion;
using engine::Vector3;
using Member = UnitCrowdState::Member;

// Starts from an empty list, so no push or body pointer survives from an earlier pass. A kinematic
// body is left out altogether: it neither gets a push nor causes one.
void Gather(UnitCrowdState& s) {
    s.members.clear();
    for (AnimalBody* unit : UnitServices::Get().AliveAnimals()) {
        if (!unit || !unit->alive() || !unit->isAlive() ||
            unit->LifeState != LifeStateType::animated || !unit->gameObject()->activeInHierarchy())
            continue;
        const engine::BoxCollider* shape = unit->UnitShape();
        if (!shape || !shape->enabled()) continue;
        engine::Rigidbody* body = shape->attachedRigidbody();
        if (!body || !body->inCrowd() || body->isKinematic()) continue;
        const PartShape& box = unit->RunningBox();
        const Quaternion q = unit->transform()->rotation();
        // The position is the body's next one, but the rotation is the transform's present one.
        const Vector3 centre = body->nextPosition() + q * box.centre;
        const Vector3 right = q * Vector3::right();
        const Vector3 forward = q * Vector3::forward();
        Member m;
        m.body = body;
        m.x = centre.x;
        m.z = centre.z;
        const float rightLength = std::hypot(right.x, right.z);
        const float forwardLength = std::hypot(forward.x, forward.z);
        // An axis pointing almost straight up has no usable direction on the ground, and dividing
        // by its length would blow up. The member then keeps its default world axis.
        if (rightLength > 1e-4f) {
            m.rightX = right.x / rightLength;
            m.rightZ = right.z / rightLength;
        }
        if (forwardLength > 1e-4f) {
            m.forwardX = forward.x / forwardLength;
            m.forwardZ = forward.z / forwardLength;
        }
        m.halfRight = box.halfExtents.x;
        m.halfForward = box.halfExtents.z;
        m.bottom = centre.y - box.halfExtents.y;
        m.top = centre.y + box.halfExtents.y;
        // Half the width of the upright rectangle around the turned box. Half sides 1 and 2 turned
        // by 45 degrees give 0.71 * 1 + 0.71 * 2, about 2.12, on both x and z.
        const float ex = std::fabs(m.rightX) * m.halfRight + std::fabs(m.forwardX) * m.halfForward;
        const float ez = std::fabs(m.rightZ) * m.halfRight + std::fabs(m.forwardZ) * m.halfForward;
        m.minX = m.x - ex;
        m.maxX = m.x + ex;
        m.minZ = m.z - ez;
        m.maxZ = m.z + ez;
        // The floor keeps the sum of two masses above zero, which PushApart divides by.
        m.mass = std::max(body->mass(), 1e-3f);
        s.members.push_back(m);
    }
}

GroundBounds BoundsOf(const Member& m) {
    return {m.minX, m.maxX, m.minZ, m.maxZ};
}

// Needs at least one member, because the area grows from the first one's bounds. Separate returns
// before this when there are fewer than two.
void File(UnitCrowdState& s) {
    GroundBounds area = BoundsOf(s.members.front());
    for (const Member& m : s.members) {
        area.minX = std::min(area.minX, m.minX);
        area.maxX = std::max(area.maxX, m.maxX);
        area.minZ = std::min(area.minZ, m.minZ);
        area.maxZ = std::max(area.maxZ, m.maxZ);
    }
    s.grid.File(area, static_cast<int>(s.members.size()),
                [&](int i) { return BoundsOf(s.members[static_cast<size_t>(i)]); });
    // Sized by the grid's items, not by the members: a member lying in several cells has an entry,
    // and so a copy of its bounds, for each.
    s.bounds.resize(s.grid.items.size());
    for (size_t k = 0; k < s.grid.items.size(); ++k)
        s.bounds[k] = BoundsOf(s.members[static_cast<size_t>(s.grid.items[k])]);
}

// The shallowest way out of the overlap of two boxes on the ground (from a towards b)
// and its depth; false when they do not overlap.
bool Overlap(const Member& a, const Member& b, float& nx, float& nz, float& depth) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float axes[4][2] = {{a.rightX, a.rightZ},
                              {a.forwardX, a.forwardZ},
                              {b.rightX, b.rightZ},
                              {b.forwardX, b.forwardZ}};
    depth = 0;
    // Separating axis test: the boxes overlap only if their shadows do on all four side
    // directions. Half widths 1 and 1 with centres 1.5 apart overlap by 0.5 on that axis. Boxes
    // that just touch count as apart, and equal depths keep the earlier axis.
    for (int k = 0; k < 4; ++k) {
        const float lx = axes[k][0], lz = axes[k][1];
        const float ra = a.halfRight * std::fabs(a.rightX * lx + a.rightZ * lz) +
                         a.halfForward * std::fabs(a.forwardX * lx + a.forwardZ * lz);
        const float rb = b.halfRight * std::fabs(b.rightX * lx + b.rightZ * lz) +
                         b.halfForward * std::fabs(b.forwardX * lx + b.forwardZ * lz);
        const float along = dx * lx + dz * lz;
        const float overlap = ra + rb - std::fabs(along);
        if (overlap <= 0) return false;
        if (k == 0 || overlap < depth) {
            depth = overlap;
            // Turns the axis to point from a to b. With no offset along it the sign is positive,
            // so boxes sharing a centre still get a direction.
            const float sign = along < 0 ? -1.0f : 1.0f;
            nx = lx * sign;
            nz = lz * sign;
        }
    }
    return true;
}

void PushApart(Member& a, Member& b) {
    if (a.top <= b.bottom || b.top <= a.bottom) return;
    float nx = 0, nz = 0, depth = 0;
    if (!Overlap(a, b, nx, nz, depth)) return;
    // Each moves in proportion to the other's mass. With masses 1 and 3 and a depth of 0.08, share
    // is 0.02: a moves 0.06 and b 0.02, together the whole depth.
    const float share = UnitCrowd::kShare * depth / (a.mass + b.mass);
    const float ka = share * b.mass, kb = share * a.mass;
    a.push.x -= nx * ka;
    a.push.z -= nz * ka;
    b.push.x += nx * kb;
    b.push.z += nz * kb;
}

}  // namespace

void UnitCrowd::SeparateOncePerStep() {
    UnitCrowdState& s = SessionPart<UnitCrowdState>();
    const float step = engine::Time::fixedTime();
    // The step's time is its identity, so an exact comparison is enough.
    if (step == s.step) return;
    s.step = step;
    Separate();
}

void UnitCrowd::Separate() {
    UnitCrowdState& s = SessionPart<UnitCrowdState>();
    Gather(s);
    if (s.members.size() < 2) return;
    File(s);
    // Each pair once: in the cell that holds the low corner of the overlap of their
    // bounds, in the order of the units' list.
    const GroundCells& grid = s.grid;
    for (int z = 0; z < grid.rows; ++z) {
        for (int x = 0; x < grid.columns; ++x) {
            const size_t cell = static_cast<size_t>(z * grid.columns + x);
            const int first = grid.start[cell], last = grid.start[cell + 1];
            for (int i = first; i < last; ++i) {
                const GroundBounds& a = s.bounds[static_cast<size_t>(i)];
                for (int j = i + 1; j < last; ++j) {
                    const GroundBounds& b = s.bounds[static_cast<size_t>(j)];
                    if (a.maxX < b.minX || b.maxX < a.minX || a.maxZ < b.minZ || b.maxZ < a.minZ)
                        continue;
                    // If a starts in column 1, b in column 2 and both reach column 3, they meet in
                    // columns 2 and 3 but are pushed only in 2. Without this the push would
                    // double.
                    if (grid.Column(std::max(a.minX, b.minX)) != x ||
                        grid.Row(std::max(a.minZ, b.minZ)) != z)
                        continue;
                    PushApart(s.members[static_cast<size_t>(grid.items[static_cast<size_t>(i)])],
                              s.members[static_cast<size_t>(grid.items[static_cast<size_t>(j)])]);
                }
            }
        }
    }
    for (Member& m : s.members) {
        const float length = m.push.magnitude();
        if (length <= 0) continue;
        // The cap applies to the sum over all neighbours and keeps its direction: a push of 0.25
        // is scaled by 0.4 to 0.1.
        m.body->Push(length > kMaxPush ? m.push * (kMaxPush / length) : m.push);
    }
}

}  // namespace zarnoth
