#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "army/AnimalScrollViewItem.h"
#include "army/FusionItem.h"
#include "army/GetAnimalSequence.h"
#include "camera/MainMenuCamera.h"
#include "core/MenuSceneControls.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "input/ControllersManager.h"
#include "modes/CustomLevelMaker.h"
#include "modes/LevelStarter.h"
#include "modes/SandboxLevel.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class AnimalHead;
struct MenuState;

// The one controller of the menu scene's UI. It owns the panels under its object,
// knows which menu is showing and runs every panel change as a routine. One busy
// flag serialises those routines: a menu button pressed while a change runs does
// nothing.
class MenuGui : public engine::Behaviour,
                public GetAnimalSequence,
                public MenuCameraHost,
                public PanelMotion,
                public AnimalListHost,
                public FusionListHost,
                public MissionMenu,
                public SandboxMenuHost,
                public LevelMakerHost,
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

    // The menu state of the session the running engine belongs to.
    static MenuState& state();
    // Whole game seconds before which Quit starts nothing.
    int quitBlockedUntil = 0;

    // The edit-army list, its shown x and its row template.
    engine::Ref<engine::GameObject> scrollView;
    float scrollViewFinalPos = -62;
    engine::Ref<engine::GameObject> animalScrollViewItem;
    // The fusion list, its row pitch (negative: rows go down) and its row template.
    engine::Ref<engine::GameObject> fusionScrollView;
    float fusionScrollViewFinalPos = -62;
    engine::Ref<engine::GameObject> fusionScrollViewItem;
    bool statisticsOpen = false;
    bool fusionListOpen = false;

    static MenuGui* instance();
    static bool editingArmy();
    static bool isEditArmyMenu() { return editingArmy(); }
    static bool inMutiplayerMenu();
    static bool somethingIsMoving();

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
    void Quit();

    void ShowGetAnimalUI(int species) override;

    bool PanelsMoving() const override { return somethingIsMoving(); }

    // --- what the game context asks of the menu scene ---
    bool MenuCameraExists() const override;
    void SetMenuUiEnabled(bool enabled) override;
    void ShowMenuMultiplayer(bool shown) override;
    bool MenuInMultiplayerPage() const override { return inMutiplayerMenu(); }
    bool MenuEditingArmy() const override { return editingArmy(); }

    // --- edit army --------------------------------------------------------------------------
    void OpenEditArmyMenu();
    // Back to the main menu, unless the army is over the weight budget.
    void CheckArmyAndOpenMainMenu();
    // One copy of the pair of the row last chosen into the garage.
    void PlaceSelectedAnimal();
    void TakeAnimalFromList(int body, int head);
    engine::Routine TakeAnimalFromListRoutine(int body, int head, bool lock);
    engine::Routine ReturnAnimalToList(int body, int head);
    // Takes the unit the undeploy window asks about back into the list.
    void ConfirmRemove();
    // Rearranges the deployed units in the formation the dropdown names.
    void UpdateAutoFormation(int value);

    // --- buying, getting and selling animals --------------------------------------------------
    void OpenConfiurmBuyAnimal();
    void DeclineBuyRandomAnimal();
    void ConfirmBuyRandomAnimal();
    engine::Routine GetAnimalRoutine(int species);
    // A species drawn with weight 6 - rarity.
    static int DrawRandomSpecies();
    // Shows the pair and waits until the player keeps or sells it.
    engine::Routine AskSellOrKeep(int body, int head, OprationAnimalState mode);
    void StatisticMenuSell();
    void StatisticMenuKeep();
    engine::Routine SellRoutine();

    // --- experiments --------------------------------------------------------------------------
    void OpenExperimentsMenu();
    void NextExperimentItem();
    void PreviousExperimentItem();
    void MixSelected();
    engine::Routine OpenFusionList();
    engine::Routine CloseFusionList();
    AnimalBuyMixStateType CurrentView() const override;
    void FusionItemPicked() override;

    // --- single player ---------------------------------------------------------------------
    void CloseForMission() override { HideAllPanels(); }
    // Stacks the mission entries that are shown, newest day on top.
    void LayoutMissionRows();

    // --- sandbox ---------------------------------------------------------------------------
    void OpenSBMenu();
    // Opens the level maker empty, for a new level.
    void CreateNewSBMission();
    void PlaySelectedSBMission();
    void EditSelectedSBMission();
    // Asks before deleting the selected level.
    void DeleteSelectedSBMission();
    void ConfirmDeleteSelectedSBMission();
    void CloseDeleteSBLevelWindow() override;
    void RefreshSandboxList() override;
    void EnableSandboxLevelButtons() override;
    void DisableSandboxLevelButtons() override;
    bool IsCustomLevelWindowOpen() const override;
    void CloseCustomLevelWindow() override;
    void SlideElement(engine::RectTransform* element, engine::Vector2 from, engine::Vector2 to,
                      float seconds) override {
        StartSlide(element, from, to, seconds);
    }
    // The entry every level of the sandbox row is a copy of.
    engine::Ref<engine::GameObject> sandboxLevelItem;

    // --- multiplayer -------------------------------------------------------------------------
    // Opens the multiplayer menu when an army is saved, asking the service for a match id.
    void OpenMPMenu();
    void RandomMatchMaking();
    void CreatePrivateMatch();
    void JoinFriendMatch();
    void RefreshFriendMatches() {}

    // The menu camera, which flies to the machine and the box for the shows.
    void SetCamera(MainMenuCamera* camera) { camera_ = camera; }

    // --- statistics panel ---------------------------------------------------------------------
    void ResetStatisticsPanel();
    void OpenStatisticsPanel(OprationAnimalState mode);
    void CloseStatisticsPanel(bool closeUndeploy);
    void ShowAnimalStatistics(AnimalBody* body, AnimalHead* head, OprationAnimalState mode);
    engine::Routine AnimateFill(engine::Image* image, float from, float to, int steps);

    void OpenStatistics(int body, int head, AnimalScrollViewItem& row) override;
    void CloseStatistics() override;

    // What the menu camera asks while the player picks units in the garage.
    bool IsEditingArmy() const override { return editingArmy(); }
    void OpenUndeployWindow(AnimalBody& unit) override;
    void CloseUndeployWindow() override;
    engine::Vector3 CaculateDeployedAnimalPos(engine::Vector3 worldPoint) const override;

    // The controller's panel at `path` (inactive ones included), or null.
    engine::GameObject* Panel(std::string_view path) const;

    // Registers the handlers the menu layout names ("MenuGui.OpenSPMenu", ...).
    static void RegisterLayoutHandlers();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<MainMenuCamera> camera_;
    engine::Routine OpenMainMenuRoutine();
    engine::Routine CloseMainMenuUI();
    engine::Routine OpenSPMenuRoutine();
    engine::Routine CloseSPMenuRoutine();
    engine::Routine QuitRoutine();
    engine::Routine OpenExperimentsRoutine();
    engine::Routine CloseExperimentsRoutine();
    engine::Routine FusionItemPickedRoutine();
    engine::Routine MixRoutine();
    void SlideMachineControlsAway();
    // The mix button and the list as the camera arrives at a slot or at the output.
    void ShowMachineView(bool output);
    engine::Transform* FusionRowContainer() const;
    engine::Routine OpenSBMenuRoutine();
    engine::Routine CloseSBMenuRoutine();
    engine::Routine OpenMPMenuRoutine();
    engine::Routine CloseMPMenuRoutine();
    engine::Routine GrowDivisor(bool grow);
    // The row of sandbox entries (the list's content), or null.
    engine::Transform* SandboxRowContainer() const;
    void SetInteractable(std::string_view path, bool on) const;
    // A slide of the element at `path`, not awaited.
    void SlideTo(std::string_view path, engine::Vector2 from, engine::Vector2 to, float seconds);
    engine::Routine OpenEditArmyRoutine();
    engine::Routine CloseEditArmyRoutine();
    engine::Routine CloseUndeployWindowRoutine();
    engine::Routine RaiseWeightUpdatedLater();
    // The rows of the edit-army list, in order.
    std::vector<AnimalScrollViewItem*> Rows() const;
    engine::Transform* RowContainer() const;
    void SetContainerHeight(int rows);
    engine::GameObject* InventoryControl(int index) const;
    // A slide of edit-army control `index` along one axis, the other coordinate kept.
    void SlideControl(int index, bool horizontal, float from, float to, float seconds);
    void HideBuyConfirmation();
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
