#pragma once

#include <string>
#include <vector>

#include "army/BattleState.h"
#include "battle/BattleAI.h"
#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class BattlefieldManager;

// Where the battle of a game session stands, as the placers tell it.
struct ArmyRun {
    // Reset whenever a placer starts.
    bool gameStarted = false;
    // Reset whenever a placer starts; set once the battle's result is shown.
    bool gameEnded = false;
    // Gives the units of the fight their battle AI; a test hands down its own.
    BattleAI* battleAI = &BattleAI::Standard();
};

// Puts both armies on a battlefield: the player's saved army at the player's spawn point
// and the enemy wave being fought, in its formation, at the other. It is the base of the
// battle placers of the map scenes and of the garage of the menu scene.
//
// A local position is a point (x, 0, z) in the frame of a spawn point: x along its right
// axis, z along its forward axis, inside the placing area of half-size
// placeLimitsX × placeLimitsY.
class AnimalPlacer : public engine::Behaviour, public BattleState {
  public:
    static constexpr int placeLimitsX = 12;
    static constexpr int placeLimitsY = 10;
    // The battle of the session the running engine belongs to.
    static ArmyRun& run();

    // The battle camera it makes asks it whether the battle is over.
    bool GameEnded() const override { return run().gameEnded; }

    // --- overridable steps ---------------------------------------------------------
    // The placer's own frame.
    virtual engine::Transform* GetTransform();
    // `armyPos1` or `armyPos2` of the battlefield, as GameModeManager::match().playerSpawnPos says.
    virtual engine::Transform* GetPlayerSpawnPoint();
    virtual engine::Transform* GetEnemySpawnPoint();
    // Places both armies. The battle placers and the garage override it.
    virtual void PlaceArmies();
    // Clears the battle end flags of the army bars and lets the units fight.
    virtual void StartFight();
    // The enemy army of the wave GameModeManager::match().currentWave; none at indexes that failed.
    virtual std::vector<AnimalBody*> SpawnEnemyArmy();
    // Where enemy number `index` of the current wave stands (as SpawnEnemyArmy puts it).
    virtual engine::Vector3 GetEnemyUnitPosition(int index);

    // --- formations ----------------------------------------------------------------
    // Local position of unit `index` of `count` units in formation `type`; y is 0.
    static engine::Vector3 GetFormationPosition(ArmyPlaceType type, int index, int count);
    // The formation whose places `positions` (local, in army order) stand on, to a
    // centimetre; custom when none, or for an empty army.
    static ArmyPlaceType FormationOf(const std::vector<engine::Vector3>& positions);

    // --- the player's army ---------------------------------------------------------
    // One ally unit of an owned pair, listed in the deployed animals; null (and a line in
    // the log) when no copy of the pair is left. The caller positions it.
    static AnimalBody* DeployAnimal(int bodyID, int headID, engine::Vector3 resetPosition);
    // Owned copies of the pair minus the copies already deployed; 0 for a pair not owned.
    static int GetAvailableCount(int bodyID, int headID);
    // Destroys the unit of every deployed entry still standing and empties the list.
    static void ClearDeployedAnimals();
    // The saved army at the player's spawn point, one slot per saved unit. A unit that
    // cannot be placed empties the saved army; the units placed before it stay.
    std::vector<AnimalBody*> SpawnPlayerArmy();

    // Living listed units of that side.
    static int CountLivingUnits(factionType faction);

    // Shows the battle panel with the army bars and slides the bars in.
    engine::Routine ShowBattlePanel();

    void Start() override;
    // A placer that handed itself down to the battle camera takes itself back.
    void OnDestroy() override;

  protected:
    BattlefieldManager* battlefield();

  private:
    engine::Ref<BattlefieldManager> battlefield_;
};

}  // namespace zarnoth
