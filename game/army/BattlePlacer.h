#pragma once

#include "army/AnimalPlacer.h"
#include "engine/core/Routine.h"

namespace zarnoth {

// The battle of a map scene, from the placing of both armies to the result panel:
// a 0.2-second count-down, the fight start, a check of both sides every 0.2 seconds
// that brings in the next wave when one is beaten, and the result once the player's
// army or the last wave is gone. The game modes derive from it for their prize and
// progress rules.
class BattlePlacer : public AnimalPlacer {
  public:
    // Number shown in the count-down label.
    int FightCountDownTime = 0;
    // A next wave is on its way; the beaten wave does not count until it stands.
    bool waveSpawning = false;

    // Clear the deployed list, then the player's saved army, then the current wave.
    void PlaceArmies() override;
    // The base fight start, then the battle AI for every unit, the mode's own start
    // (OnFightStarted) and the battle panel.
    void StartFight() override;

    // Currency paid for the result, in prize points (kSPPerPrizePoint SP each). None here.
    virtual int GetPrize(bool won);
    // The mode's part of the fight start (counters, save, music). Nothing here.
    virtual void OnFightStarted();
    // The mode's part of the result before payment (progress). Nothing here.
    virtual void OnBattleWon();
    // The mode's part of every result, won or lost, before the save. Nothing here.
    virtual void OnBattleOver() {}

    // Every listed unit gets the battle AI of the session (`ArmyRun::battleAI`).
    static void AddAIControllers();
    // The sudden death's count: every living animal loses a share of its full life.
    static void Wither();
    // Who won once a side is gone: the player, when no enemy unit is alive at that moment.
    static bool PlayerWon() { return CountLivingUnits(factionType::enemy) == 0; }

    void Start() override;
    void OnGUI() override;

  protected:
    engine::Routine DoFightCountDown();
    // Clears the beaten wave away and brings in the next one
    // (GameModeManager::match().currentWave); modes with effects between waves override it.
    virtual engine::Routine SpawnNextWave();
    // The result: progress, payment, message, save, the result panel, gameEnded.
    engine::Routine FinishBattle(bool won);
};

}  // namespace zarnoth
