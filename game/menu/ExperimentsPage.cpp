/*
 * Runs the fusion machine's page: showing and hiding its controls, stepping the camera through the
 * machine's views, listing the animals that can be fused, and the fusion itself. Most button
 * handlers drop the press while the shared menuBusy flag is set, and the opening and mixing
 * routines hold that flag until they are done. The fusion list has a flag of its own,
 * fusionListOpen, because filling it takes many frames and a close can come in the middle. A
 * fusion is paid for in MixSelected; MixRoutine then uses up the inputs, shows the result, waits
 * for the keep-or-sell answer and saves.
 */
#include "menu/ExperimentsPage.h"

#include <string>
#include <vector>

#include "army/AnimalPlacerGarage.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "army/MoneyIconCounter.h"
#include "battle/AnimalBody.h"
#include "battle/SpeciesUnits.h"
#include "camera/MainMenuCamera.h"
#include "catalogue/FusedName.h"
#include "catalogue/SpeciesTable.h"
#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "host/AndroidTool.h"
#include "localisation/Language.h"
#include "menu/ShopPage.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// The mix button: down while a slot is looked at, up at the output.
constexpr float kFusionDownY = -55;
constexpr float kFusionUpY = 60;

}  // namespace

AnimalBuyMixStateType ExperimentsPage::CurrentView() const {
    // Without a camera the page reports the garage view, so a caller gets an answer in any case.
    return camera() ? camera()->GetView() : AnimalBuyMixStateType::garage;
}

// --- opening and closing ------------------------------------------------------------------------

void ExperimentsPage::OpenExperimentsMenu() {
    // Tested here because the routine sets the flag without looking at it; a press during another
    // menu change is simply dropped.
    if (state().menuBusy) return;
    engine::Log::Debug("Host: an ad would show here");
    AndroidTool::single().Ad2Func();
    StartCoroutine(OpenExperimentsRoutine());
}

engine::Routine ExperimentsPage::OpenExperimentsRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    // The old menu has to be gone first: a closing routine may end in HideAllPanels, which would
    // switch this panel off again and reset the menu type set below.
    co_await CloseCurrentMenu();
    engine::GameObject* panel = Panel("experiments");
    if (!panel || !MixMachine::slots().instance) {
        engine::Log::Error("The menu has no experiments panel or no fusion machine");
        // The old menu is already closed by now. Leaving the flag set would make the guarded menu
        // buttons ignore their presses from here on.
        state().menuBusy = false;
        co_return;
    }
    panel->SetActive(true);
    state()._menuGUIType = menuGUIType::experimentsMenu;
    // The machine idles with its smoke while the player is at it.
    MixMachine::slots().instance->startSmoke();
    if (camera()) camera()->SetView(AnimalBuyMixStateType::mixMachine1);
    if (engine::RectTransform* fusion = RectOf(Panel("experiments/fusion")))
        fusion->SetAnchoredPosition({0, kFusionDownY});
    // Not awaited. The list goes on adding rows after the 0.2 s slide of the back button has ended
    // and menuBusy is cleared, so the player can act while it fills.
    StartCoroutine(OpenFusionList());
    SlideX("experiments/next", 35, -35, 0.2f);
    SlideX("experiments/previous", -35, 35, 0.2f);
    Select(Panel("experiments/next"));
    if (engine::RectTransform* back = RectOf(Panel("experiments/back"))) {
        const float y = back->anchoredPosition().y;
        co_await DoElementMove(back, {-70, y}, {70, y}, 0.2f);
    }
    state().menuBusy = false;
}

engine::Routine ExperimentsPage::CloseExperimentsRoutine() {
    // The flag stays set on return: this is the first half of a menu change, and the routine that
    // awaits it through CloseCurrentMenu clears it.
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    if (MixMachine* machine = MixMachine::slots().instance.get()) machine->stopSmoke();
    MixMachine::DestroyFirstAnimalBody();
    MixMachine::DestroySecondAnimalBody();
    if (camera()) camera()->SetView(AnimalBuyMixStateType::garage);
    if (engine::GameObject* fusion = Panel("experiments/fusion")) fusion->SetActive(false);
    StartCoroutine(CloseFusionList());
    SlideMachineControlsAway();
    // Only this slide is awaited. The other controls take the same 0.2 s, so they have left the
    // screen when the panels are hidden.
    if (engine::RectTransform* back = RectOf(Panel("experiments/back")))
        co_await DoElementMove(back, {-70, back->anchoredPosition().y}, 0.2f);
    HideAllPanels();
}

void ExperimentsPage::SlideMachineControlsAway() {
    // These slides start from wherever each control stands, so the mix button goes down correctly
    // from its low place at a slot as well as from its high one at the output.
    if (engine::RectTransform* next = RectOf(Panel("experiments/next")))
        StartSlide(next, {35, next->anchoredPosition().y}, 0.2f);
    if (engine::RectTransform* previous = RectOf(Panel("experiments/previous")))
        StartSlide(previous, {-35, previous->anchoredPosition().y}, 0.2f);
    if (engine::RectTransform* fusion = RectOf(Panel("experiments/fusion")))
        StartSlide(fusion, {0, kFusionDownY}, 0.2f);
}

// --- the machine's views ------------------------------------------------------------------------

void ExperimentsPage::NextExperimentItem() {
    if (state().menuBusy) {
        engine::Log::Info("mutex locked");
        return;
    }
    ContextServices::Get().PlayOneShotforward();
    // The camera's answer says whether the new view is the output. With no camera it counts as a
    // slot view, and the list is shown.
    ShowMachineView(camera() && camera()->NextMachineView());
}

void ExperimentsPage::PreviousExperimentItem() {
    if (state().menuBusy) return;
    ContextServices::Get().PlayOneShotforward();
    ShowMachineView(camera() && camera()->PreviousMachineView());
}

void ExperimentsPage::ShowMachineView(bool output) {
    engine::GameObject* fusion = Panel("experiments/fusion");
    float y = kFusionDownY;
    // At the output the list makes way for the mix button, which is switched on, raised and given
    // the focus. At a slot the button goes down, and the list is opened only if it is not open
    // yet, since opening destroys the rows and builds them anew.
    if (output) {
        StartCoroutine(CloseFusionList());
        if (fusion) fusion->SetActive(true);
        y = kFusionUpY;
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(fusion);
    } else if (!fusionListOpen) {
        StartCoroutine(OpenFusionList());
    }
    if (engine::RectTransform* rect = RectOf(fusion)) StartSlide(rect, {0, y}, 0.2f);
}

void ExperimentsPage::FusionItemPicked() {
    StartCoroutine(FusionItemPickedRoutine());
}

engine::Routine ExperimentsPage::FusionItemPickedRoutine() {
    // The list must be closed before the step: ShowMachineView opens it only when fusionListOpen
    // is false, and the reopened list counts the animal just placed in a slot. Pressing is enabled
    // last, so no second row can be picked while the list goes away.
    co_await CloseFusionList();
    NextExperimentItem();
    FusionItem::EnablePressing();
}

// --- the fusion list
// ------------------------------------------------------------------------------

engine::Transform* ExperimentsPage::FusionRowContainer() const {
    // The rows hang two levels down: the scroll view's first child is the viewport, and the
    // viewport's first child holds the rows. A missing level gives null.
    engine::Transform* list = fusionScrollView ? fusionScrollView->transform() : nullptr;
    if (!list || list->childCount() == 0) return nullptr;
    engine::Transform* viewport = list->GetChild(0);
    return viewport->childCount() > 0 ? viewport->GetChild(0) : nullptr;
}

engine::Routine ExperimentsPage::OpenFusionList() {
    fusionListOpen = true;
    engine::GameObject* selector = Panel("experiments/selector");
    if (selector) {
        selector->SetActive(true);
        StartSlide(RectOf(selector), {-160, -150}, {-160, 150}, 0.2f);
    }
    // Held as a reference because the menu may be destroyed during the waits below; it is asked
    // again after each of them.
    const engine::Ref<engine::Transform> rowContainer(FusionRowContainer());
    if (engine::Transform* container = rowContainer.untilFreed())
        for (int i = 0; i < container->childCount(); ++i)
            engine::Destroy(container->GetChild(i)->gameObject());
    // Gives the destroyed rows time to go and the selector time to end its 0.2 s slide before new
    // rows come in.
    co_await engine::WaitForSeconds{0.3f};
    // The list may have been closed during the wait; filling it then would put rows into a list on
    // its way out.
    if (!rowContainer.untilFreed() || !fusionScrollViewItem || !fusionListOpen) co_return;

    // With the pitch of -62 the first row stands at -31 - 2 = -33, the next at -95, then -157.
    const int pitch = static_cast<int>(fusionScrollViewFinalPos);
    float y = static_cast<float>(static_cast<int>(fusionScrollViewFinalPos * 0.5f) - 2);
    int rows = 0;
    // A copy of the owned list: rows are made across frames.
    const std::vector<AnimalInfoData> owned = PersistenData::records().myAnimals;
    for (const AnimalInfoData& entry : owned) {
        const int species = entry._animal.bodyID;
        // Only animals whose body and head are of one species can go into the machine; fused pairs
        // are passed over.
        if (species != entry._animal.headID) continue;
        AnimalBody* body = SpeciesUnits::GetAnimalBody(species);
        if (!body) continue;
        // Copies already lying in the slots are not free: with 2 owned and 1 in a slot, the row is
        // set up with 1.
        const int free = entry._count - MixMachine::CountInSlots(body);
        engine::Transform* container = rowContainer.untilFreed();
        if (!container) co_return;
        FusionItem* row = CreateFusionRow(*fusionScrollViewItem, container, this);
        if (!row) break;
        // A refused row is removed before it is counted, so it leaves no gap: rows and y stay as
        // they were for the next entry.
        if (!row->Setup(body, free)) {
            engine::Destroy(row->gameObject());
            continue;
        }
        if (MixMachine::IsInSlots(body)) row->DisableItem();
        ++rows;
        // The content grows with each row so that the scroll range fits: the pitch is negative,
        // hence the minus, and three rows give 186.
        if (engine::RectTransform* content = RectOf(container->gameObject()))
            content->SetSizeWithCurrentAnchors(
                engine::RectTransform::Axis::Vertical,
                -fusionScrollViewFinalPos * static_cast<float>(rows));
        StartSlide(RectOf(row->gameObject()), {-150, y}, {0, y}, 0.2f);
        y += static_cast<float>(pitch);
        // Rows come in one after another. A close during the pause ends the filling here, before
        // another row is made.
        co_await engine::WaitForSeconds{0.1f};
        if (!fusionListOpen) co_return;
    }
}

engine::Routine ExperimentsPage::CloseFusionList() {
    // Cleared before the slide, so an OpenFusionList still adding rows stops at its next check.
    fusionListOpen = false;
    engine::Ref<engine::GameObject> selector(Panel("experiments/selector"));
    if (!selector) co_return;
    co_await DoElementMove(RectOf(selector.get()), {-160, -200}, 0.2f);
    // If the list was reopened during the slide, the new slide has moved the shared end time on
    // and the selector stays active. It is switched off only when no slide is under way.
    if (selector && !somethingIsMoving()) selector->SetActive(false);
}

// --- the fusion
// -----------------------------------------------------------------------------------

void ExperimentsPage::MixSelected() {
    if (state().menuBusy) return;
    // Both slots are checked before any money is taken, so a refusal here costs nothing.
    const AnimalBody* first = MixMachine::GetAnimalBody1();
    const AnimalBody* second = MixMachine::GetAnimalBody();
    if (!first || !second) {
        engine::Log::Warning("Cannot mix if no 2 animals has been selected!");
        AddMessColor(Language::mixNeedsTwoError());
        return;
    }
    // The last test, because it also takes the price; once it succeeds the fusion must be started.
    if (!MoneyIconCounter::TrySpend(kFusionPrice)) return;
    // The species, read now: the slots' units are not held across the fusion's waits.
    StartCoroutine(MixRoutine(first->animal, second->animal));
}

engine::Routine ExperimentsPage::MixRoutine(int firstSpecies, int secondSpecies) {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    ContextServices::Get().ShowCutScene();
    StartCoroutine(CloseFusionList());
    SlideMachineControlsAway();
    if (engine::RectTransform* back = RectOf(Panel("experiments/back")))
        co_await DoElementMove(back, {-70, back->anchoredPosition().y}, 0.2f);

    // The first slot gives the body 51 times in 100.
    const bool firstIsHead = engine::Random::Range(0, 100) > 50;
    // One draw decides both parts: whichever species does not give the body gives the head, so
    // each input has a share in the result.
    const int body = firstIsHead ? secondSpecies : firstSpecies;
    const int head = firstIsHead ? firstSpecies : secondSpecies;
    // The inputs are stored as pairs of a species with itself. With the same species in both slots
    // the loop runs twice for one id and takes two copies.
    for (int id : {head, body})
        if (!PersistenData::RemoveAnimalData(id, id))
            engine::Log::Warning("Problem removing animal with ID " + std::to_string(id));
    AddMessColor(std::to_string(kFusionPrice) + " SP " + Language::hasBeenRemoved());
    engine::GameObject* fused = SpeciesUnits::MegerAnimal(body, head);
    if (fused) MixMachine::InitNewAnimalObject(fused);
    // The inputs may have been deployed in the army. When the trim returns true, the garage is
    // laid out again to match the saved army.
    if (PersistenData::records().settings && PersistenData::records().settings->TrimArmyToOwned())
        if (AnimalPlacerGarage* garage = AnimalPlacerGarage::garage().instance.get())
            garage->PlaceArmies();
    // Without a fused object the machine's show is skipped, but the question and the saving below
    // still take place, as they need only the two species numbers.
    AnimalBody* unit = fused ? fused->GetComponent<AnimalBody>() : nullptr;
    if (MixMachine* machine = MixMachine::slots().instance.get(); machine && unit)
        co_await machine->DoMixAnimal(*unit);

    ContextServices::Get().HideCutScene();
    co_await engine::WaitForSeconds{0.5f};
    co_await menu_.shop().AskSellOrKeep(body, head, OprationAnimalState::gainAnimal);
    // The answer is left in the shared menu state by the time the question's routine ends. An
    // answer other than keep is treated as a sale.
    if (state()._sellKeepState == SellKeepState::keep) {
        PersistenData::AddOwnedAnimal(body, head);
        AddMessColor(Language::GetAddedToWarehouseString(
            GetNewName(static_cast<animalName>(body), static_cast<animalName>(head))));
    } else {
        // A rarity of 3 brings 30 SP.
        const int price = 10 * SpeciesTable::Getrarity(body, head);
        MoneyIconCounter::AddSPMoneyCount(price);
        AddMessColor(std::to_string(price) + " SP " + Language::hasBeenAdded());
    }
    // The inputs are gone and the result is the player's: saved at once either way, so a
    // fusion can never be lost by leaving the game.
    std::vector<std::string> parameters{"param_animalList", "param_SP"};
    co_await PersistenData::SaveRoutine(state()._sellKeepState == SellKeepState::sell,
                                        std::move(parameters));
    // The order matters: HideAllPanels sets the menu type to none, so opening the main menu finds
    // nothing to close, and menuBusy must be cleared first because OpenMainMenu returns at once
    // while it is set.
    MixMachine::PlayMixMachine_OutPutAnim();
    HideAllPanels();
    if (camera()) camera()->SetView(AnimalBuyMixStateType::garage);
    state().menuBusy = false;
    OpenMainMenu();
}

}  // namespace zarnoth
