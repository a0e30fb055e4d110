#pragma once

namespace zarnoth {

// What the battle camera asks of the battle placer that made it.
class BattleState {
  public:
    virtual ~BattleState() = default;
    // The battle is over and its result shown (`AnimalPlacer.gameEnded`).
    virtual bool GameEnded() const = 0;
};

}  // namespace zarnoth
