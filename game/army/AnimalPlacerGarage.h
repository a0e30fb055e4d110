#pragma once

#include "army/AnimalPlacer.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace zarnoth {

class AnimalBody;
class AnimalPlacerGarage;

// The garage of the running menu scene and its rectangle, for a game session.
struct GarageState {
    engine::Ref<AnimalPlacerGarage> instance;
    // The garage frame; null until a garage starts.
    engine::Ref<engine::Transform> _transform;
    int _placeLimitsX = AnimalPlacer::placeLimitsX;
    int _placeLimitsY = AnimalPlacer::placeLimitsY;
};

// The garage of the menu scene: it reads the save records when the menu opens, puts the
// saved army in its rectangle as live units, keeps them inside it and lets them wander
// while the army is not being edited. A new player, who owns nothing, is offered the
// choice of a first army instead.
//
// Local positions are in the garage frame, inside the half-size placeLimitsX × placeLimitsY.
class AnimalPlacerGarage : public AnimalPlacer {
  public:
    // The garage frame; null: the component's own.
    engine::Ref<engine::Transform> placingPosRef;
    // Game time of the next keep-inside pass and of the next wander pass.
    float delyTime = 0;
    float nextWanderTime = 0;
    // The load routine is running.
    bool loadingArmy = false;

    // The garage of the session the running engine belongs to.
    static GarageState& garage();

    engine::Transform* GetTransform() override;
    void PlaceArmies() override;
    // The saved army as units, or the first-army panel for a player who owns nothing.
    void PlaceSavedArmy();

    // One unit of an owned pair at the garage origin, listed in the deployed animals; null
    // when no copy of the pair is left. The caller moves it to its place.
    static AnimalBody* DeployGarageAnimal(int bodyID, int headID, engine::Vector3 resetPosition);
    // Takes the unit out of the army; false when it is not in it.
    static bool RemoveGarageUnit(AnimalBody* unit);
    // Every unit back on its saved spot, standing still.
    static void ResetGarageUnits();
    // The units standing in the garage become the saved army (both files are saved).
    static void SaveGarageArmy();
    // A random whole-numbered point of the rectangle, in the world.
    static engine::Vector3 GetRandomPosInLimit();
    // The world point clamped into the rectangle (height unchanged).
    static engine::Vector3 CaculateDeployedAnimalPos(engine::Vector3 worldPoint);
    // The army a new player starts with: every copy of the first eight owned pairs.
    static void BuildFirstArmy();

    engine::Routine DoShowSelectFirstArmyMenu();

    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Routine LoadRoutine();
};

}  // namespace zarnoth
