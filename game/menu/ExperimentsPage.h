#pragma once

#include "army/FusionItem.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menu/MenuPage.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

// The experiments page of the menus: the fusion machine's slots filled from the fusion
// list, the views of the machine, and the fusion with its show and its keep-or-sell
// question.
class ExperimentsPage : public MenuPage, public FusionListHost {
  public:
    explicit ExperimentsPage(MenuGui& menu) : MenuPage(menu) {}

    // The fusion list, its row pitch (negative: rows go down) and its row template.
    engine::Ref<engine::GameObject> fusionScrollView;
    float fusionScrollViewFinalPos = -62;
    engine::Ref<engine::GameObject> fusionScrollViewItem;
    bool fusionListOpen = false;

    void OpenExperimentsMenu();
    engine::Routine CloseExperimentsRoutine();
    void NextExperimentItem();
    void PreviousExperimentItem();
    void MixSelected();
    engine::Routine OpenFusionList();
    engine::Routine CloseFusionList();
    AnimalBuyMixStateType CurrentView() const override;
    void FusionItemPicked() override;

  private:
    engine::Routine OpenExperimentsRoutine();
    engine::Routine FusionItemPickedRoutine();
    engine::Routine MixRoutine();
    void SlideMachineControlsAway();
    // The mix button and the list as the camera arrives at a slot or at the output.
    void ShowMachineView(bool output);
    engine::Transform* FusionRowContainer() const;
};

}  // namespace zarnoth
