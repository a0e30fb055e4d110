#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/MenuSceneControls.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "input/ControllersManager.h"
#include "modes/LevelStarter.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class EditArmyPage;
class ExperimentsPage;
class MainMenuCamera;
class MultiplayerPage;
class SandboxPage;
class ShopPage;
struct MenuState;

// The one controller of the menu scene's UI. It owns the panels under its object and the
// pages that work them (edit army, experiments, multiplayer, sandbox, shop), knows which
// menu is showing and runs every panel change as a routine. One busy flag serialises
// those routines: a menu button pressed while a change runs does nothing. The main menu,
// the single-player menu, the progress sheet and quitting are its own.
class MenuGui : public engine::Behaviour,
                public PanelMotion,
                public MissionMenu,
                public MenuSceneControls {
  public:
    // What the statistics panel offers: placing a listed pair, or keeping a new animal.
    enum class OprationAnimalState : std::int32_t { placeAnimal = 0, gainAnimal = 1 };
    enum class SellKeepState : std::int32_t { sell = 0, keep = 1, waiting = 2 };
    enum class menuGUIType : std::int32_t {
        none = 0,
        mainMenu = 1,
        editArmyMenu = 2,
        experimentsMenu = 3,
        singleplayerMenu = 4,
        multiplayerMenu = 5,
        sandboxMenu = 6,
    };

    MenuGui();
    ~MenuGui() override;

    // The menu state of the session the running engine belongs to.
    static MenuState& state();
    // Whole game seconds before which Quit starts nothing.
    int quitBlockedUntil = 0;

    static MenuGui* instance();
    static bool editingArmy();
    static bool isEditArmyMenu() { return editingArmy(); }
    static bool inMutiplayerMenu();
    static bool somethingIsMoving();

    // --- the pages ----------------------------------------------------------------------
    EditArmyPage& editArmy() { return *editArmy_; }
    ExperimentsPage& experiments() { return *experiments_; }
    MultiplayerPage& multiplayer() { return *multiplayer_; }
    SandboxPage& sandbox() { return *sandbox_; }
    ShopPage& shop() { return *shop_; }

    // --- slides -----------------------------------------------------------------------
    // Moves `element` linearly from `from` to `to` in `seconds` of game time, one step a
    // frame; stops quietly when the element goes away.
    engine::Routine DoElementMove(engine::RectTransform* element, engine::Vector2 from,
                                  engine::Vector2 to, float seconds);
    // The same from where the element stands now.
    engine::Routine DoElementMove(engine::RectTransform* element, engine::Vector2 to,
                                  float seconds);
    // Starts a slide that the caller does not wait for.
    void StartSlide(engine::RectTransform* element, engine::Vector2 from, engine::Vector2 to,
                    float seconds) override;
    void StartSlide(engine::RectTransform* element, engine::Vector2 to, float seconds);
    // The element's rectangle, or null.
    static engine::RectTransform* RectOf(engine::GameObject* element);
    // Makes `element` the one keyboard and gamepad navigation start from.
    static void Select(engine::GameObject* element);
    // A slide along x of the panel at `path`, its y kept.
    void SlideX(std::string_view path, float from, float to, float seconds);
    engine::Routine SelectAfterDelay(engine::GameObject* element, float seconds);

    // --- menu changes -------------------------------------------------------------------
    // Closes whatever menu is showing; leaves `menuBusy` to the routine that awaits it.
    static engine::Routine CloseCurrentMenu();
    // Hides every panel of the controller and forgets the current menu.
    static void HideAllPanels();
    // (hidden, shown) anchored positions of a main-menu element; none, with an error in
    // the log, for a name the main menu does not have.
    static std::optional<std::array<engine::Vector2, 2>> GetUIPosByMenuName(std::string_view name);

    // --- operations the buttons call --------------------------------------------------------
    void OpenMainMenu();
    void OpenSPMenu();
    void OpenProgressesMenu();
    void CloseProgressesMenu();
    // The settings panel over the menu (the context's pause panel, titled "Settings").
    void OpenSettings();
    // The main menu's quit button: asks "Quit the game?" once, with Yes (Quit) and No.
    void AskQuit();
    void CloseQuitQuestion();
    // Closes the menus, fades out and ends the game (a second press within three seconds
    // starts nothing more).
    void Quit();

    bool PanelsMoving() const override { return somethingIsMoving(); }

    // --- what the game context asks of the menu scene ---
    bool MenuCameraExists() const override;
    void SetMenuUiEnabled(bool enabled) override;
    void ShowMenuMultiplayer(bool shown) override;
    bool MenuInMultiplayerPage() const override { return inMutiplayerMenu(); }
    bool MenuEditingArmy() const override { return editingArmy(); }

    // --- single player ---------------------------------------------------------------------
    void CloseForMission() override { HideAllPanels(); }
    // Stacks the mission entries that are shown, newest day on top.
    void LayoutMissionRows();
    // Plays the story-only entry the last day won unlocked (the epilogue), once; true when
    // one started.
    bool PlayDueStory();

    // The menu camera, which flies to the machine and the box for the shows.
    void SetCamera(MainMenuCamera* camera);
    MainMenuCamera* camera() const;

    // The controller's panel at `path` (inactive ones included), or null.
    engine::GameObject* Panel(std::string_view path) const;

    // Registers the handlers the menu layout names ("MenuGui.OpenSPMenu", ...).
    static void RegisterLayoutHandlers();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<MainMenuCamera> camera_;
    std::unique_ptr<EditArmyPage> editArmy_;
    std::unique_ptr<ExperimentsPage> experiments_;
    std::unique_ptr<MultiplayerPage> multiplayer_;
    std::unique_ptr<SandboxPage> sandbox_;
    std::unique_ptr<ShopPage> shop_;
    engine::Routine OpenMainMenuRoutine();
    engine::Routine CloseMainMenuUI();
    engine::Routine OpenSPMenuRoutine();
    engine::Routine CloseSPMenuRoutine();
    engine::Routine QuitRoutine();
};

// What the menu controller keeps for the run, beyond any one menu scene: which menu
// shows, the busy flag of its routines and the pair the statistics panel is about. One
// per game session.
struct MenuState {
    engine::Ref<MenuGui> _instance;
    MenuGui::menuGUIType _menuGUIType = MenuGui::menuGUIType::none;
    // A menu routine is running; every menu button checks it first.
    bool menuBusy = false;
    // Game time at which the last started slide ends.
    float currentGameTime = 0;
    // The deployed unit the undeploy window asks about.
    engine::Ref<AnimalBody> currentAnimalBody;
    // The pair the statistics panel shows, -1 when none.
    int animalToSellBody = -1;
    int animalToSellHead = -1;
    MenuGui::SellKeepState _sellKeepState = MenuGui::SellKeepState::waiting;
};

inline bool MenuGui::editingArmy() {
    return state()._menuGUIType == menuGUIType::editArmyMenu;
}
inline bool MenuGui::inMutiplayerMenu() {
    return state()._menuGUIType == menuGUIType::multiplayerMenu;
}

}  // namespace zarnoth
