#pragma once

#include "army/BattlePlacer.h"
#include "core/GameTypes.h"
#include "engine/core/Routine.h"

namespace zarnoth {

// The battle placer of campaign missions: the shared battle flow, with the started and
// won games counted, campaign progress, the battle music, the mission's prize, and the
// clearing and arrival effects between waves. The sandbox derives from it.
class CampaignMode : public BattlePlacer {
  public:
    // Campaign pay in prize points: the mission's prize on a victory, a seventh of it
    // (truncated) on a defeat.
    int GetPrize(bool won) override;
    // Whether a victory counts as a game won and can unlock the next mission.
    virtual bool CountsForCampaign();

    // The fallen units of aliveAnimals vanish under the remove effect, about
    // 2 seconds plus 0.03 seconds per fallen unit.
    static engine::Routine ClearDeadUnits();
    // Every living unit of `faction` appears out of the spawn effect of its element.
    static engine::Routine PlayArrivalEffects(factionType faction);

  protected:
    // Counts the started game, saves and starts the battle music.
    void OnFightStarted() override;
    // Counts the won game and unlocks the next mission when this was the newest one; when
    // the mission unlocked only tells a story (the epilogue after the last day), the menu
    // plays it on the way back.
    void OnBattleWon() override;
    // A random mission, won or lost, is played: its entry draws a new one.
    void OnBattleOver() override;

    // The beaten wave cleared away and the next one (GameModeManager::match().currentWave) brought
    // in, about 4.5 seconds plus 0.03 seconds per fallen unit after it was found beaten.
    engine::Routine SpawnNextWave() override;

  private:
    bool IsSandbox() const;
};

// Puts CampaignMode and SandboxMode in the running session's battlefield placers, so every
// later map scene of those modes in that session uses them.
void RegisterGameModePlacers();

}  // namespace zarnoth
