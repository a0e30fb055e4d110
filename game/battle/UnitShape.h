#pragma once

#include <utility>
#include <vector>

#include "battle/GroundCells.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// How a battle unit meets the world. A living unit moves and collides as one box fitted
// round its parts as they stand at rest; the parts themselves only follow the animation
// on screen and are asked by geometry, in that rest pose, where a probe or a bite lands,
// so what happens in a battle never depends on what the animation shows. At its death
// the bones of the species (the parts its content marks) become the ragdoll.
namespace zarnoth {

class AnimalBody;

// Marks a part of a rig as a bone of the ragdoll.
class RagdollBone : public engine::Component {};

// The solid of one part, placed in some frame (the unit's own, or the world).
struct PartShape {
    enum class Kind { sphere, capsule, box };
    Kind kind = Kind::sphere;
    engine::Vector3 centre;
    engine::Quaternion rotation = engine::Quaternion::identity();
    // Box: half of each side. Capsule: radius, and half the distance between the centres
    // of its caps along `axis`. Sphere: radius.
    engine::Vector3 halfExtents;
    float radius = 0;
    float halfLength = 0;
    int axis = 1;

    // The solid of a sphere, capsule or box collider as it now stands, in the frame of
    // `root` (null: the world). False for other colliders.
    static bool Of(const engine::Collider& collider, const engine::Transform* root, PartShape& out);
    // This shape of a unit's frame placed with the unit at `position`, turned by `rotation`.
    PartShape Placed(engine::Vector3 position, engine::Quaternion rotation) const;
    // Radius of a ball round `centre` that holds the shape.
    float reach() const;
    // From the point, or the segment a..b, to the surface; 0 when inside.
    float DistanceTo(engine::Vector3 point) const;
    float DistanceTo(engine::Vector3 a, engine::Vector3 b) const;
    // The same when that is at most `within`; otherwise some value above `within`, found
    // without measuring when the segment's box lies clearly farther off.
    float DistanceTo(engine::Vector3 a, engine::Vector3 b, float within) const;
    // DistanceTo(a, b) <= within, measured only when neither the segment's box nor its ends
    // and middle settle it clearly.
    bool Reaches(engine::Vector3 a, engine::Vector3 b, float within) const;
};

// The box round a set of shapes of one frame, as a shape of that frame.
PartShape BoxAround(const std::vector<PartShape>& shapes);

// The grid of a game session's units (UnitGrid). The cells cover the box round all units,
// row by row; each lists its entries in `members` from `start[cell]` up to
// `start[cell + 1]`. Anything beyond the edge counts as in the edge cell.
struct UnitGridCells {
    // One unit on the grid: its shapes in its own frame and where that frame stands (the
    // living), or its shapes in the world (the rest).
    struct Entry {
        AnimalBody* unit = nullptr;
        const PartShape* shapes = nullptr;
        int count = 0;
        // The box round the shapes, in the same frame; null for the world's.
        const PartShape* box = nullptr;
        bool placed = false;
        engine::Vector3 position;
        engine::Quaternion inverse = engine::Quaternion::identity();
        engine::Vector3 lo, hi;

        engine::Vector3 Local(engine::Vector3 p) const {
            return placed ? inverse * (p - position) : p;
        }
    };

    std::vector<Entry> entries;
    std::vector<PartShape> shapes;
    // The entries of each cell.
    GroundCells grid;
    std::vector<unsigned> seen;
    unsigned stamp = 0;
    // The units other than enemies that a probe found near, kept between probes.
    std::vector<int> others;
    long long frame = -1;
    bool dirty = true;
};

// The units of `BattleRun::aliveAnimals` on a grid of the ground, taken as they stand at the
// first question of a frame (or after a unit came, went or died): the living as their
// parts at rest, the dead and the display copies as their colliders where physics left
// them. One grid per game session.
class UnitGrid {
  public:
    struct Found {
        AnimalBody* unit = nullptr;
        float distance = 0;
    };
    // The units other than `except` with a part within `radius` of the point, or of the
    // segment a..b, nearest first (ties in list order).
    static std::vector<Found> Near(engine::Vector3 point, float radius, const AnimalBody* except);
    // What a probe of `self` finds within `radius` of the point or of the segment a..b:
    // the nearest of its valid enemies (ties in list order), else whether any other unit
    // is there.
    struct Front {
        AnimalBody* enemy = nullptr;
        bool blocked = false;
    };
    static Front Probe(engine::Vector3 point, float radius, const AnimalBody& self);
    static Front Probe(engine::Vector3 a, engine::Vector3 b, float radius, const AnimalBody& self);
    static std::vector<Found> Near(engine::Vector3 a, engine::Vector3 b, float radius,
                                   const AnimalBody* except);
    // The unit list or a unit's shape changed: the next question takes the units anew.
    static void Invalidate();

    // The grid of the session the running engine belongs to.
    static UnitGridCells& cells();
};

}  // namespace zarnoth
