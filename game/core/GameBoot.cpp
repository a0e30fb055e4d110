#include "core/GameBoot.h"

#include "army/BattlePanel.h"
#include "army/BattlefieldManager.h"
#include "core/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "menu/MenuScene.h"
#include "modes/CampaignMode.h"
#include "modes/MapScenes.h"

namespace zarnoth {

void BootGame() {
    engine::Engine& e = engine::Engine::Current();
    e.RegisterScene("menu", [] { BuildMenuScene(); });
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
