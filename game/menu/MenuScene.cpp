/*
 * Assembles the menu scene: first the surroundings, the camera and the garage machines, then the
 * menu panels on the canvas, then the links between them. Layout files supply the elements; the
 * code finds them by path, adds the components that give them behaviour and hands those the menu
 * or page they work with. Handlers and components are registered by name before the menu layouts
 * are loaded. A missing canvas or main menu layout ends the build early, while a missing mission
 * button, list or price label leaves the rest to go on.
 */
#include "menu/MenuScene.h"

#include <string>
#include <utility>

#include "army/AnimalBox.h"
#include "army/AnimalPlacerGarage.h"
#include "army/AnimalScrollViewItem.h"
#include "army/ChooseFirstArmy.h"
#include "army/ContentExpander.h"
#include "army/DailyOffer.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "army/MoneyIconCounter.h"
#include "army/WeightMeter.h"
#include "camera/MainMenuCamera.h"
#include "core/ContentPaths.h"
#include "core/ContextState.h"
#include "core/LayoutTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "host/AdButtons.h"
#include "localisation/Translator.h"
#include "menu/EditArmyPage.h"
#include "menu/ExperimentsPage.h"
#include "menu/MenuGui.h"
#include "menu/MenuLists.h"
#include "menu/SandboxPage.h"
#include "menu/ShopPage.h"
#include "modes/CampaignContent.h"
#include "modes/CustomLevelMaker.h"
#include "modes/LevelStarter.h"
#include "modes/MapScenes.h"
#include "modes/ProgressMenu.h"
#include "persistence/OnlineRequests.h"
#include "persistence/Workshop.h"

namespace zarnoth {

namespace {

// Runs ahead of LoadMenus, so the names are known by the time a layout refers to them.
void RegisterMenuUi() {
    MenuGui::RegisterLayoutHandlers();
    MoneyIconCounter::RegisterLayoutComponent();
    DailyOffer::RegisterLayoutComponent();
    ChooseFirstArmy::RegisterLayoutComponent();
    RegisterAnimalRowUi();
    RegisterFusionRowUi();
    WeightMeter::RegisterLayoutComponent();
    CustomLevelMaker::RegisterLayoutHandlers();
    // The starter is looked up on the pressed element at the time of the press, so LoadMissions
    // can add it after the layout is built. A press from an element without one does nothing.
    engine::UiHandlers::Register("LevelStarter.PressButton", [](const engine::UiEventArgs& args) {
        if (auto* starter = args.sender ? args.sender->GetComponent<LevelStarter>() : nullptr)
            starter->PressButton();
    });
}

// One of the menus' lists, styled as they all are.
void StyleList(engine::Transform* menus, const char* path) {
    if (engine::Transform* list = menus->Find(path)) StyleMenuList(*list);
}

// The single-player panel: the random missions first (the first on its own button, the
// others at the top of the list), then the campaign's days, newest first.
void LoadMissions(engine::Transform* menus, MenuGui& menu) {
    // Without this list no rows can be made, but the first random mission still gets its starter
    // if its own button exists.
    engine::Transform* content = menus->Find("Singleplayer/Scroll/Viewport/Content");
    engine::GameObject* row = LoadLayoutTemplate(ContentDir() / "ui" / "mission-row.json", menus);
    // No template means no missions at all, the first random mission's own button included.
    if (!row) return;
    const CampaignContent& campaign = BuiltInCampaign();
    // Named by what they start ("day1", "random2"), for scripts and tests.
    auto entry = [&](const std::string& name) -> engine::GameObject* {
        engine::GameObject* made = content ? engine::Instantiate(*row, content) : nullptr;
        if (!made) return nullptr;
        made->SetName(name);
        made->SetActive(true);
        return made;
    };
    for (std::size_t i = 0; i < campaign.randomMissions.size(); ++i) {
        // If the layout has no such button, the first mission falls back to a row named "random1".
        // Row names count from 1 but the index given to Configure counts from 0, so i = 1 makes
        // "random2" with index 1.
        engine::Transform* button = i == 0 ? menus->Find("Singleplayer/randomMission") : nullptr;
        engine::GameObject* made =
            button ? button->gameObject() : entry("random" + std::to_string(i + 1));
        if (!made) continue;
        auto* starter = made->AddComponent<LevelStarterRandom>();
        starter->Configure(campaign.randomMissions[i], static_cast<int>(i));
        starter->SetMenu(&menu);
    }
    // Each row goes in after those made before it, so walking the days backwards is what puts the
    // last one on top.
    for (auto day = campaign.days.rbegin(); day != campaign.days.rend(); ++day)
        if (engine::GameObject* made = entry("day" + std::to_string(day->levelIndex))) {
            auto* starter = made->AddComponent<LevelStarter>();
            starter->Configure(*day, campaign);
            starter->SetMenu(&menu);
        }
    // The template served for copying and would otherwise stay behind as a spare object under the
    // menus.
    engine::Destroy(row);
}

// The buttons that charge name their price beside their text.
void ShowPrices(engine::Transform* menus) {
    // Ordering an animal and confirming the order read the same constant, so the two buttons can't
    // show different prices.
    const std::pair<const char*, int> priced[] = {
        {"MainMenu/orderAnimal", ShopPage::kRandomAnimalPrice},
        {"boxConfirm/yes", ShopPage::kRandomAnimalPrice},
        {"experiments/fusion", ExperimentsPage::kFusionPrice},
    };
    for (const auto& [path, price] : priced) {
        engine::Transform* button = menus->Find(path);
        auto* translator = button ? button->gameObject()->GetComponent<Translator>() : nullptr;
        // A missing button and a button without a Translator end in the same message, and the loop
        // goes on to the other prices.
        if (!translator) {
            engine::Log::Error(std::string("The menu has no priced button \"") + path + "\"");
            continue;
        }
        // Set before DoTranslate, so the price is in place when the text is made again.
        translator->priceSP = price;
        translator->DoTranslate();
    }
}

// A panel of the menus from its own layout file, under `parent`; false (and the error in the
// log) when it cannot be built.
engine::GameObject* LoadPanel(const char* file, engine::Transform* parent) {
    // Returns the panel's root, which the caller tests before it looks for anything inside.
    engine::UiLayoutResult ui = engine::UiLayout::LoadFile(ContentDir() / "ui" / file, parent);
    if (!ui) engine::Log::Error("Error: " + ui.error);
    return ui.root;
}

// The sandbox menu with its row of levels and the level maker, and the multiplayer menu.
void LoadSandboxAndMultiplayer(engine::Transform* menus) {
    if (engine::GameObject* sandbox = LoadPanel("sandbox.json", menus)) {
        // The level maker goes inside this window because WireLevelMaker later takes the window's
        // first child as the level maker.
        if (engine::Transform* window = sandbox->transform()->Find("CustomLevel"))
            LoadPanel("level-maker.json", window);
        SharedLevelsPage::Load(sandbox->transform());
        // One row, scrolled sideways.
        if (engine::Transform* list = sandbox->transform()->Find("Scroll")) {
            // The counterpart of StyleMenuList with the two bars swapped. The colours are repeated
            // here, so a change to them there has to be made here as well.
            if (engine::Transform* bar = list->Find("Scrollbar Vertical"))
                bar->gameObject()->SetActive(false);
            if (engine::Transform* bar = list->Find("Scrollbar Horizontal")) {
                if (auto* image = bar->gameObject()->GetComponent<engine::Image>())
                    image->color = {0.17f, 0.21f, 0.27f, 1};
                for (engine::Image* handle :
                     bar->gameObject()->GetComponentsInChildren<engine::Image>(true))
                    if (handle->gameObject() != bar->gameObject())
                        handle->color = {0.35f, 0.4f, 0.45f, 1};
            }
            if (engine::Transform* viewport = list->Find("Viewport"))
                if (auto* rect = viewport->gameObject()->GetComponent<engine::RectTransform>())
                    rect->SetSizeDelta({0, -20});
            if (engine::Transform* content = list->Find("Viewport/Content")) {
                auto* rect = content->gameObject()->GetComponent<engine::RectTransform>();
                // Ties the content to the viewport's left edge at its full height. With the pivot
                // on the same edge, added width extends to the right and the first level stays at
                // the start of the row.
                rect->SetAnchors({0, 0}, {0, 1});
                rect->SetPivot({0, 0.5f});
                rect->SetAnchoredPosition({0, 0});
                // The zero height means as tall as the viewport, since the anchors stretch that
                // way; the zero width is just a start, as the expander below is set to the x axis.
                rect->SetSizeDelta({0, 0});
                auto* expander = content->gameObject()->AddComponent<ContentExpander>();
                expander->contentExpandDirection = ContentExpander::ExpandDirection::axisX;
                expander->elementSize = 200;
            }
        }
    }
    // Loaded whether or not the sandbox panel could be built.
    LoadPanel("multiplayer.json", menus);
}

// Hands the level maker its menu and the workshop that shared levels go to.
void WireLevelMaker(MenuGui& menu) {
    engine::GameObject* window = menu.Panel("Sandbox/CustomLevel");
    // An empty window means the level maker's layout didn't load. Returning here also leaves the
    // two row templates below unset, so they depend on the level maker being there.
    if (!window || window->transform()->childCount() == 0) return;
    auto* maker = window->transform()->GetChild(0)->gameObject()->AddComponent<CustomLevelMaker>();
    // The sandbox page is the level maker's host, and the same page receives the row templates
    // below.
    maker->SetHost(&menu.sandbox());
    // With an online service levels are shared there; without one, to the workshop folder.
    std::shared_ptr<WorkshopService> online = OnlineRequests::Workshop();
    maker->SetWorkshop(online ? std::move(online) : MakeDesktopWorkshop());
    menu.sandbox().sandboxLevelItem =
        LoadLayoutTemplate(ContentDir() / "ui" / "sandbox-row.json", menu.transform());
    menu.sandbox().sharedLevels().rowTemplate =
        LoadLayoutTemplate(ContentDir() / "ui" / "shared-level-row.json", menu.transform());
}

// The menus, under the pause panel, the fade cover and the loading panel.
MenuGui* LoadMenus(engine::GameObject& canvas) {
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(ContentDir() / "ui" / "menu.json", canvas.transform());
    // The panels below all hang from this root, so the null return makes BuildMenuScene stop as
    // well.
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    // The new root takes the pause panel's place among its siblings, and that panel and those
    // after it move one place on and are drawn over the menus. With the pause panel at 2, the
    // menus become 2 and the panel 3.
    if (engine::Transform* pause = canvas.transform()->Find("PausePanel"))
        ui.root->transform()->SetSiblingIndex(pause->GetSiblingIndex());
    StyleList(ui.root->transform(), "inventoryAnimals/Scroll");
    StyleList(ui.root->transform(), "Singleplayer/Scroll");
    StyleList(ui.root->transform(), "experiments/selector/list");
    // Has to come before WireLevelMaker, which looks for the level maker's window among these
    // panels.
    LoadSandboxAndMultiplayer(ui.root->transform());
    // The pages are reached through this component, so the templates, missions and offers that
    // need them are wired after it.
    auto* menu = ui.root->AddComponent<MenuGui>();
    WireLevelMaker(*menu);
    if (engine::Transform* list = ui.root->transform()->Find("inventoryAnimals/Scroll"))
        menu->editArmy().scrollView = list->gameObject();
    menu->editArmy().animalScrollViewItem = LoadAnimalRowTemplate(ui.root->transform());
    if (engine::Transform* list = ui.root->transform()->Find("experiments/selector/list"))
        menu->experiments().fusionScrollView = list->gameObject();
    menu->experiments().fusionScrollViewItem = LoadFusionRowTemplate(ui.root->transform());
    LoadMissions(ui.root->transform(), *menu);
    ShowPrices(ui.root->transform());
    // The offers and the rewarded animals are found by type, wherever the layouts put them, and
    // are given the shop page to work with.
    for (DailyOffer* offer : ui.root->GetComponentsInChildren<DailyOffer>(true))
        offer->SetSequence(&menu->shop());
    for (ADAnimal* reward : ui.root->GetComponentsInChildren<ADAnimal>(true))
        reward->SetSequence(&menu->shop());
    return menu;
}

}  // namespace

// The surroundings come first because the camera, the box, the machine and the army placer all
// take their places from them. When the canvas or the menus are missing, that part of the scene
// still stands.
void BuildMenuScene() {
    MenuEnvironment garage = BuildMenuEnvironment();

    MainMenuCamera* camera = CreateMainMenuCamera(garage.garage);
    // The box is built in any case; the camera is told its view if both exist. The machine below
    // follows the same pattern.
    if (AnimalBox* box = BuildAnimalBox(garage.animalBoxAnchor); box && camera)
        camera->SetBoxView(box->cameraPos.get());
    if (MixMachine* machine = BuildMixMachine(garage.fusionMachineAnchor); machine && camera)
        camera->SetMachineViews(machine->camPos1.get(), machine->camPos2.get(),
                                machine->camPosFinal.get());

    engine::GameObject* placer = engine::GameObject::Create("AnimalPlacerGarage");
    auto* placerGarage = placer->AddComponent<AnimalPlacerGarage>();
    placerGarage->placingPosRef = garage.garage;

    engine::GameObject* canvas = ContextState::canvas();
    if (!canvas) {
        engine::Log::Error("The menu scene has no UI canvas; no menus");
        return;
    }
    RegisterMenuUi();
    MenuGui* menu = LoadMenus(*canvas);
    if (!menu) return;
    MenuSceneControls::Provide(menu);
    if (camera) {
        // Links the two both ways: the camera gets the army page as its host, and the menu gets
        // the camera that pages reach through MenuPage::camera().
        camera->SetHost(&menu->editArmy());
        menu->SetCamera(camera);
    }
    if (auto* focus = engine::FindObjectOfType<ControllersManager>()) focus->SetPanelMotion(menu);
    // Over the menus: the sheet is an overlay of the main menu.
    LoadProgressPanel(canvas);
}

}  // namespace zarnoth
