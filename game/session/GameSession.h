#pragma once

#include <cstdint>

#include "army/AnimalBox.h"
#include "army/AnimalPlacer.h"
#include "army/AnimalPlacerGarage.h"
#include "army/AnimalScrollViewItem.h"
#include "army/ArmyLifeUI.h"
#include "army/BattlefieldManager.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "battle/AnimalDeternalBuff.h"
#include "battle/AnimationManager.h"
#include "battle/BattleGround.h"
#include "battle/BattleRun.h"
#include "battle/SpeciesUnits.h"
#include "battle/UnitCrowd.h"
#include "battle/UnitServices.h"
#include "battle/UnitShape.h"
#include "camera/GameplayCamera.h"
#include "catalogue/SpeciesTable.h"
#include "context/BattleSpeed.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/EventManager.h"
#include "core/MenuSceneControls.h"
#include "engine/core/Random.h"
#include "host/Advertisment.h"
#include "host/AndroidTool.h"
#include "input/BackButton.h"
#include "input/ControllersManager.h"
#include "input/GamepadRumble.h"
#include "input/Player.h"
#include "localisation/Language.h"
#include "localisation/LanguageEvents.h"
#include "menu/MenuGui.h"
#include "menu/MobilePhoneUI.h"
#include "menu/RateGame.h"
#include "modes/CustomLevelMaker.h"
#include "modes/LevelStarter.h"
#include "modes/MapScenes.h"
#include "modes/ProgressMenu.h"
#include "modes/SandboxLevel.h"
#include "persistence/FolderWorkshop.h"
#include "persistence/GameModeManager.h"
#include "persistence/OnlineRequests.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"
#include "persistence/PlayerOffers.h"
#include "render/QualityManager.h"
#include "render/SpeciesIcons.h"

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

    // The menus and the modes (menu controller, menu components, level entries, map scenes).
    MenuState menu;
    RatePrompt ratePrompt;
    TouchChoice touch;
    BackButtonStack backButtons;
    SpeciesIconSet speciesIcons;
    SandboxSelection sandboxSelection;
    ProgressSheet progressSheet;
    MissionLaunch missionLaunch;
    LevelUpload levelUpload;
    MapSceneState mapScenes;
    // The game context: its state, the battle's, the watching speed, the links to the
    // scene's event bus and menu, what it hands down, and its random stream (seeded by the battle
    // tool).
    ContextState context;
    BattleRun battle;
    // The ground of the fighting area of the map scene being played.
    BattleGround ground;
    BattleSpeedState battleSpeed;
    EventBusLink eventBus;
    MenuSceneLink menuScene;
    ContextWiring contextWiring;
    engine::LockedRandom RNG;

    // Seeds the run's random streams: the engine's stream of this thread and `RNG`.
    void Seed(std::uint32_t seed);
    // The army, the battle units, the battle cameras and the player's input.
    ArmyLife armyLife;
    BuffLook buffLook;
    TouchStickSlot touchStick;
    GarageState garage;
    MixSlots mixSlots;
    AnimalListPick animalListPick;
    ArmyRun armyRun;
    BattleStateLink battleState;
    FusionPresses fusionPresses;
    BattlefieldPlacers battlefieldPlacers;
    AnimalBoxSlot animalBox;
    AnimationLod animationLod;
    UnitWiring unitWiring;
    SpeciesTable species;
    SpeciesTemplateRows speciesTemplates;
    UnitGridCells unitGrid;
    UnitCrowdState unitCrowd;
    CameraDriver cameraDriver;
    PlayerSeat playerSeat;
    RumblePad rumblePad;
    // The player's records, the persistence host, the language and its settings dropdown,
    // the host and the graphics.
    PlayerRecords records;
    PlayerOffers offers;
    PersistenceWiring persistence;
    OnlineRequests::OnlineLink online;
    WorkshopSetup workshop;
    LanguageSetting language;
    LanguageWiring languageWiring;
    AdRewards adRewards;
    HostBridge hostBridge;
    GraphicsQuality quality;
};

}  // namespace zarnoth
