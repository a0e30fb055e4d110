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

    // What a fusion costs: the least balance that starts one.
    static constexpr int kFusionPrice = 20;

    // The fusion list, its row pitch (negative: rows go down) and its row template.
    engine::Ref<engine::GameObject> fusionScrollView;
    float fusionScrollViewFinalPos = -62;
    engine::Ref<engine::GameObject> fusionScrollViewItem;
    bool fusionListOpen = false;

    void OpenExperimentsMenu();
    engine::Routine CloseExperimentsRoutine();
    void NextExperimentItem();
    void PreviousExperimentItem();
    // Fuses the two slots' animals once both are filled and the fusion is paid for; a
    // refusal changes nothing and says why.
    void MixSelected();
    engine::Routine OpenFusionList();
    engine::Routine CloseFusionList();
    AnimalBuyMixStateType CurrentView() const override;
    void FusionItemPicked() override;

  private:
    engine::Routine OpenExperimentsRoutine();
    engine::Routine FusionItemPickedRoutine();
    // The fusion of the two slots' species, paid for already.
    engine::Routine MixRoutine(int firstSpecies, int secondSpecies);
    void SlideMachineControlsAway();
    // The mix button and the list as the camera arrives at a slot or at the output.
    void ShowMachineView(bool output);
    engine::Transform* FusionRowContainer() const;
};

}  // namespace zarnoth
