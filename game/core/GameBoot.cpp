#include "core/GameBoot.h"

#include "army/BattlePanel.h"
#include "army/BattlefieldManager.h"
#include "core/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "host/AndroidTool.h"
#include "host/DesktopHost.h"
#include "menu/MenuScene.h"
#include "modes/CampaignMode.h"
#include "modes/MapScenes.h"

namespace zarnoth {

void BootGame() {
    // The computer's stand-in for the host activity lives on the bridge object, as long as
    // the bridge.
    AndroidTool& bridge = AndroidTool::single();
    DesktopHost* host = bridge.GetComponent<DesktopHost>();
    if (!host) host = bridge.gameObject()->AddComponent<DesktopHost>(bridge, &bridge);
    BootGame(*host);
}

void ConfigurePhysics() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
    if (!world) {
        engine::Log::Error("ConfigurePhysics: no physics world is installed");
        return;
    }
    // What collides in a battle is upright boxes that never turn and ragdolls of a few
    // bones: half of the solver's usual passes hold them.
    world->SetSolverIterations(5);
}

void BootGame(HostActivity& host) {
    AndroidTool::single().SetHost(&host);
    ConfigurePhysics();
    engine::Engine& e = engine::Engine::Current();
    e.RegisterScene("menu", [] {
        BuildSceneContext();
        BuildMenuScene();
    });
    // Campaign and sandbox matches get their own placers on the battlefield.
    RegisterGameModePlacers();
    RegisterMapScenes(e, [](const MapSceneObjects& objects) {
        BuildSceneContext();
        LoadBattlePanel();
        if (objects.battlefield)
            SetUpBattlefield(*objects.battlefield, objects.armyPos1, objects.armyPos2);
    });
    e.LoadSceneAsync("menu");
    engine::Log::Info("Zarnoth booted");
}

}  // namespace zarnoth
