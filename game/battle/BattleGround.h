#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace zarnoth {

class AnimalBody;

// The ground of the fighting area as the units feel it: the floor's height, hills they
// climb, shallow water that slows them, and rocks and walls they go round. The map scene
// fills it from the map's description as it builds; the menu and a map without ground
// features leave it empty, and then units run on the level floor at their own height.
// Everything here is plain arithmetic on the description, so a battle plays the same
// headless and on screen.
struct BattleGround {
    // A round hill: a cap of a sphere standing `height` over the floor in the middle
    // and meeting the floor at `radius` from it.
    struct Hill {
        engine::Vector2 centre;
        float radius = 1;
        float height = 1;
        // The radius of the sphere the cap is cut from.
        float SphereRadius() const { return (radius * radius + height * height) / (2 * height); }
    };
    // Shallow water over a disc (`radius` > 0) or an axis-aligned rectangle (`half`):
    // units wade through it at `speed` times their pace.
    struct Pool {
        engine::Vector2 centre;
        float radius = 0;
        engine::Vector2 half;
        float speed = 0.5f;
        bool Covers(float x, float z) const;
    };
    // Something no unit walks through: every point within `radius` of the segment from
    // `a` to `b` (a rock is a segment of no length).
    struct Obstacle {
        engine::Vector2 a, b;
        float radius = 0.5f;
        engine::Vector2 Closest(engine::Vector2 p) const;
    };

    float floor = 0;
    std::vector<Hill> hills;
    std::vector<Pool> pools;
    std::vector<Obstacle> obstacles;

    bool empty() const { return hills.empty() && pools.empty() && obstacles.empty(); }
    void Clear() { *this = BattleGround{}; }

    // The ground's height at a point, and the height a unit whose feet reach `footprint`
    // round its middle stands at there: the highest ground under it.
    float HeightAt(float x, float z) const { return StandingHeight(x, z, 0); }
    float StandingHeight(float x, float z, float footprint) const;
    // How the ground rises per unit of distance along the ground at a point (towards
    // where it climbs fastest).
    engine::Vector2 Rise(float x, float z) const;
    // The share of its pace a unit keeps walking `heading` at `at`: less uphill (and a
    // little less downhill), less in water.
    float SpeedFactor(engine::Vector3 at, engine::Vector3 heading) const;
    // The heading (across the ground, unit length) a unit of `radius` at `at` takes
    // instead of `heading` so that it passes the first obstacle in its way, on the side
    // that leads towards `goal`; `heading` itself when nothing is in the way before the
    // goal.
    engine::Vector3 Steer(engine::Vector3 at, engine::Vector3 heading, float radius,
                          engine::Vector3 goal) const;
    // `at` moved out of every obstacle a unit of `radius` would stand in (height kept).
    engine::Vector3 PushOut(engine::Vector3 at, float radius) const;
    // Where a unit of `radius` placed at `at` stands: out of the obstacles and on the
    // ground (`at` itself on an empty ground).
    engine::Vector3 Place(engine::Vector3 at, float radius) const;

    // The ground of the session the running engine belongs to.
    static BattleGround& current();
};

// How far round its middle a unit's feet reach: the ground it stands on is the highest
// within it, and it keeps that much room from rocks and walls.
float GroundFootprint(const AnimalBody& unit);

}  // namespace zarnoth
