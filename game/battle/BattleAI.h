#pragma once

namespace zarnoth {

class AnimalBody;

// Who gives the units of a fight their battle AI when the fight starts and when a wave
// comes in. The battle placers ask the one of their session (`ArmyRun::battleAI`): the
// AI of AIAnimalController, unless a test hands down one that leaves the units where they
// stand or counts them.
class BattleAI {
  public:
    virtual ~BattleAI() = default;
    virtual void GiveBattleAI(AnimalBody& unit) = 0;

    // AIAnimalController::GiveBattleAI. It holds nothing, so one serves every session.
    static BattleAI& Standard();
};

}  // namespace zarnoth
