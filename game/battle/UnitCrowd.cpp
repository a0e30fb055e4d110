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

constexpr float kCell = 2.0f;
// Keeps a grid of a sensible size whatever strays far off the field.
constexpr int kMaxSide = 512;

int CellOf(float v) {
    return static_cast<int>(std::floor(v / kCell));
}

int Column(const UnitCrowdState& s, float x) {
    return std::clamp(CellOf(x) - s.x0, 0, s.columns - 1);
}

int Row(const UnitCrowdState& s, float z) {
    return std::clamp(CellOf(z) - s.z0, 0, s.rows - 1);
}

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
        const Vector3 centre = body->nextPosition() + q * box.centre;
        const Vector3 right = q * Vector3::right();
        const Vector3 forward = q * Vector3::forward();
        Member m;
        m.body = body;
        m.x = centre.x;
        m.z = centre.z;
        const float rightLength = std::hypot(right.x, right.z);
        const float forwardLength = std::hypot(forward.x, forward.z);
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
        const float ex = std::fabs(m.rightX) * m.halfRight + std::fabs(m.forwardX) * m.halfForward;
        const float ez = std::fabs(m.rightZ) * m.halfRight + std::fabs(m.forwardZ) * m.halfForward;
        m.minX = m.x - ex;
        m.maxX = m.x + ex;
        m.minZ = m.z - ez;
        m.maxZ = m.z + ez;
        m.mass = std::max(body->mass(), 1e-3f);
        s.members.push_back(m);
    }
}

void File(UnitCrowdState& s) {
    float lo[2] = {0, 0}, hi[2] = {0, 0};
    if (!s.members.empty()) {
        lo[0] = hi[0] = s.members[0].x;
        lo[1] = hi[1] = s.members[0].z;
    }
    for (const Member& m : s.members) {
        lo[0] = std::min(lo[0], m.minX);
        hi[0] = std::max(hi[0], m.maxX);
        lo[1] = std::min(lo[1], m.minZ);
        hi[1] = std::max(hi[1], m.maxZ);
    }
    s.x0 = CellOf(lo[0]);
    s.z0 = CellOf(lo[1]);
    s.columns = std::clamp(CellOf(hi[0]) - s.x0 + 1, 1, kMaxSide);
    s.rows = std::clamp(CellOf(hi[1]) - s.z0 + 1, 1, kMaxSide);
    s.start.assign(static_cast<size_t>(s.columns * s.rows) + 1, 0);
    auto eachCell = [&](const Member& m, auto&& visit) {
        const int x1 = Column(s, m.maxX), z1 = Row(s, m.maxZ);
        for (int z = Row(s, m.minZ); z <= z1; ++z)
            for (int x = Column(s, m.minX); x <= x1; ++x)
                visit(static_cast<size_t>(z * s.columns + x));
    };
    for (const Member& m : s.members) eachCell(m, [&](size_t cell) { ++s.start[cell + 1]; });
    for (size_t i = 1; i < s.start.size(); ++i) s.start[i] += s.start[i - 1];
    s.cells.assign(static_cast<size_t>(s.start.back()), 0);
    s.bounds.resize(s.cells.size());
    std::vector<int> fill(s.start.begin(), s.start.end() - 1);
    for (size_t index = 0; index < s.members.size(); ++index) {
        const Member& m = s.members[index];
        eachCell(m, [&](size_t cell) {
            const auto at = static_cast<size_t>(fill[cell]++);
            s.cells[at] = static_cast<int>(index);
            s.bounds[at] = {m.minX, m.maxX, m.minZ, m.maxZ};
        });
    }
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
    for (int z = 0; z < s.rows; ++z) {
        for (int x = 0; x < s.columns; ++x) {
            const size_t cell = static_cast<size_t>(z * s.columns + x);
            const int first = s.start[cell], last = s.start[cell + 1];
            for (int i = first; i < last; ++i) {
                const UnitCrowdState::Bounds& a = s.bounds[static_cast<size_t>(i)];
                for (int j = i + 1; j < last; ++j) {
                    const UnitCrowdState::Bounds& b = s.bounds[static_cast<size_t>(j)];
                    if (a.maxX < b.minX || b.maxX < a.minX || a.maxZ < b.minZ || b.maxZ < a.minZ)
                        continue;
                    if (Column(s, std::max(a.minX, b.minX)) != x ||
                        Row(s, std::max(a.minZ, b.minZ)) != z)
                        continue;
                    PushApart(s.members[static_cast<size_t>(s.cells[static_cast<size_t>(i)])],
                              s.members[static_cast<size_t>(s.cells[static_cast<size_t>(j)])]);
                }
            }
        }
    }
    for (Member& m : s.members) {
        const float length = m.push.magnitude();
        if (length <= 0) continue;
        m.body->Push(length > kMaxPush ? m.push * (kMaxPush / length) : m.push);
    }
}

}  // namespace zarnoth
