#include "menu/MenuScene.h"

#include "army/AnimalBox.h"
#include "army/AnimalPlacerGarage.h"
#include "army/ChooseFirstArmy.h"
#include "army/DailyOffer.h"
#include "army/MoneyIconCounter.h"
#include "camera/MainMenuCamera.h"
#include "core/CTools.h"
#include "core/ContentPaths.h"
#include "core/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiLayout.h"
#include "menu/MenuGui.h"
#include "modes/MapScenes.h"
#include "modes/ProgressMenu.h"

namespace zarnoth {

namespace {

void RegisterMenuUi() {
    MenuGui::RegisterLayoutHandlers();
    MoneyIconCounter::RegisterLayoutComponent();
    DailyOffer::RegisterLayoutComponent();
    ChooseFirstArmy::RegisterLayoutComponent();
}

// The menus, under the pause panel, the fade cover and the loading panel.
MenuGui* LoadMenus(engine::GameObject& canvas) {
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(ContentDir() / "ui" / "menu.json", canvas.transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    if (engine::Transform* pause = canvas.transform()->Find("PausePanel"))
        ui.root->transform()->SetSiblingIndex(pause->GetSiblingIndex());
    auto* menu = ui.root->AddComponent<MenuGui>();
    for (DailyOffer* offer : ui.root->GetComponentsInChildren<DailyOffer>(true))
        offer->SetSequence(menu);
    return menu;
}

}  // namespace

void BuildMenuScene() {
    BuildSceneContext();
    MenuEnvironment garage = BuildMenuEnvironment();

    MainMenuCamera* camera = CreateMainMenuCamera(garage.garage);
    if (AnimalBox* box = BuildAnimalBox(garage.animalBoxAnchor); box && camera)
        camera->SetBoxView(box->cameraPos.get());

    engine::GameObject* placer = engine::GameObject::Create("AnimalPlacerGarage");
    auto* placerGarage = placer->AddComponent<AnimalPlacerGarage>();
    placerGarage->placingPosRef = garage.garage;

    engine::GameObject* canvas = CTools::canvas();
    if (!canvas) {
        engine::Log::Error("The menu scene has no UI canvas; no menus");
        return;
    }
    RegisterMenuUi();
    MenuGui* menu = LoadMenus(*canvas);
    if (!menu) return;
    if (camera) camera->SetHost(menu);
    if (auto* focus = engine::FindObjectOfType<ControllersManager>()) focus->SetPanelMotion(menu);
    // Over the menus: the sheet is an overlay of the main menu.
    LoadProgressPanel(canvas);
}

}  // namespace zarnoth
