#pragma once

#include "core/SessionPart.h"

namespace zarnoth {

class BattleState;

// The battle state the placer that made the battle camera handed down, null before one
// does and once it is gone. One per game session.
struct BattleStateLink {
    const BattleState* current = nullptr;
};

// What the battle camera asks of the battle placer that made it. The placer hands itself
// down when it makes the camera (BattleState::Provide); the camera takes it when it starts.
class BattleState {
  public:
    virtual ~BattleState() = default;
    // The battle is over and its result shown (`AnimalPlacer.gameEnded`).
    virtual bool GameEnded() const = 0;

    // The placer's state, or null when no placer handed one down.
    static const BattleState* current() { return link().current; }
    static void Provide(const BattleState* state) { link().current = state; }
    // The link of the session the running engine belongs to.
    static BattleStateLink& link() { return SessionPart<BattleStateLink>(); }
};

}  // namespace zarnoth
