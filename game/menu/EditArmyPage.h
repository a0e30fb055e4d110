#pragma once

#include <vector>

#include "army/AnimalScrollViewItem.h"
#include "camera/MainMenuCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menu/MenuPage.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace zarnoth {

class AnimalBody;
class AnimalHead;

// The edit-army page of the menus: the list of owned pairs not yet in the garage, the
// undeploy window the menu camera opens on a garage unit, the formation dropdown, and the
// statistics panel the list, the shop and the fusion machine show a pair in.
class EditArmyPage : public MenuPage, public MenuCameraHost, public AnimalListHost {
  public:
    explicit EditArmyPage(MenuGui& menu) : MenuPage(menu) {}

    // The edit-army list, its shown x and its row template.
    engine::Ref<engine::GameObject> scrollView;
    float scrollViewFinalPos = -62;
    engine::Ref<engine::GameObject> animalScrollViewItem;
    bool statisticsOpen = false;

    void OpenEditArmyMenu();
    engine::Routine CloseEditArmyRoutine();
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

  private:
    engine::Routine OpenEditArmyRoutine();
    engine::Routine CloseUndeployWindowRoutine();
    engine::Routine RaiseWeightUpdatedLater();
    // The rows of the edit-army list, in order.
    std::vector<AnimalScrollViewItem*> Rows() const;
    engine::Transform* RowContainer() const;
    void SetContainerHeight(int rows);
    engine::GameObject* InventoryControl(int index) const;
    // A slide of edit-army control `index` along one axis, the other coordinate kept.
    void SlideControl(int index, bool horizontal, float from, float to, float seconds);
};

}  // namespace zarnoth
