#include "core/GameBoot.h"

#include "army/BattlePanel.h"
#include "army/BattlefieldManager.h"
#include "core/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "modes/CampaignMode.h"
#include "modes/MapScenes.h"

namespace zarnoth {

void BootGame() {
    engine::Engine& e = engine::Engine::Current();
    e.RegisterScene("menu", [] {
        BuildSceneContext();
        MenuEnvironment garage = BuildMenuEnvironment();
        // A still view of the garage until the menu camera takes over.
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        if (garage.cameraStart)
            camera->transform()->SetPositionAndRotation(garage.cameraStart->position(),
                                                        garage.cameraStart->rotation());
        camera->AddComponent<engine::Camera>();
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
