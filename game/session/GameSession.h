#pragma once

#include "army/AnimalBox.h"
#include "army/AnimalPlacer.h"
#include "army/AnimalPlacerGarage.h"
#include "army/AnimalScrollViewItem.h"
#include "army/ArmyLifeUI.h"
#include "army/BattlefieldManager.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "battle/AnimationManager.h"
#include "battle/CToolsCatalogue.h"
#include "battle/UnitServices.h"
#include "battle/UnitShape.h"
#include "camera/GameplayCamera.h"
#include "core/GameModeManager.h"
#include "input/GamepadRumble.h"
#include "input/Player.h"

namespace engine {
class Engine;
}

namespace zarnoth {

// One run of the game: everything a run owns that outlives a scene (the match being
// started, and further parts as they move in). The app, each tool and each test make
// one, then bind it to the engine that runs it; two sessions bound to two engines on two
// threads never share state.
//
// A session must outlive the engine's objects: make it before the engine, so the engine
// goes first.
class GameSession {
  public:
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Hands every part to `engine`, where the game's code finds it (SessionPart<T>()).
    void Bind(engine::Engine& engine);

    MatchRecord match;

    // The army, the battle units, the battle cameras and the player's input.
    ArmyLife armyLife;
    GarageState garage;
    MixSlots mixSlots;
    AnimalListPick animalListPick;
    ArmyRun armyRun;
    FusionPresses fusionPresses;
    BattlefieldPlacers battlefieldPlacers;
    AnimalBoxSlot animalBox;
    AnimationLod animationLod;
    UnitWiring unitWiring;
    SpeciesRows species;
    UnitGridCells unitGrid;
    CameraDriver cameraDriver;
    PlayerSeat playerSeat;
    RumblePad rumblePad;
};

}  // namespace zarnoth
