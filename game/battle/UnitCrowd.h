#pragma once

#include <vector>

#include "battle/GroundCells.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

// The living units of a battle keep apart on their own. Their running bodies are a crowd
// in the physics world, so they do not collide with each other there (they still meet
// the ground, the walls, the rocks and the ragdolls in flight); once every physics step
// the boxes of every two living neighbours, as that step's moves would leave them, are
// pushed apart along the shallowest way out if they overlap, the lighter the farther. The
// push goes through the physics step, so what is pushed still stops at a wall.
namespace zarnoth {

// The crowd of a game session: the running boxes of the last step on a grid of the
// ground, and the step they were taken at.
struct UnitCrowdState {
    struct Member {
        engine::Rigidbody* body = nullptr;
        // The box's centre on the ground, its half sides along the unit's right and
        // forward axes, and its height range.
        float x = 0, z = 0;
        float rightX = 1, rightZ = 0, forwardX = 0, forwardZ = 1;
        float halfRight = 0, halfForward = 0;
        float bottom = 0, top = 0;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        float mass = 1;
        engine::Vector3 push;
    };
    std::vector<Member> members;
    // The members of each cell, and their bounds beside them (bounds[k] those of
    // members[grid.items[k]]) for the search.
    GroundCells grid;
    std::vector<GroundBounds> bounds;
    float step = -1;
};

class UnitCrowd {
  public:
    // How much of an overlap one step takes away, and the farthest a unit is pushed in
    // one step (metres).
    static constexpr float kShare = 1.0f;
    static constexpr float kMaxPush = 0.1f;

    // Pushes the overlapping living units apart for the coming physics step; only the
    // first call of a step does the work, so every unit may ask.
    static void SeparateOncePerStep();
    // The pass itself, whenever asked.
    static void Separate();
};

}  // namespace zarnoth
