/*
 * Sells the player random animals, shows each new animal and asks whether to keep or sell it, and
 * sells animals already owned. A random animal is paid for first; then GetAnimalRoutine plays the
 * show and waits in AskSellOrKeep. The buttons of the statistics panel answer that wait through
 * state()._sellKeepState, which they write and the routine reads. menuBusy marks a running show or
 * sale, and ConfirmBuyRandomAnimal, ShowGetAnimalUI and StatisticMenuSell check it before starting
 * one.
 */
#include "menu/ShopPage.h"

#include <string>
#include <vector>

#include "army/AnimalBox.h"
#include "army/AnimalPlacerGarage.h"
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
#include "engine/ui/RectTransform.h"
#include "host/AndroidTool.h"
#include "localisation/Language.h"
#include "menu/EditArmyPage.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// Where the buy-animal box rests while it is not shown.
constexpr engine::Vector2 kBoxConfirmRest{600, 30};

// Ten SP for each step of rarity, so a pair of rarity 3 sells for 30.
int SalePrice(int body, int head) {
    return 10 * SpeciesTable::Getrarity(body, head);
}

// Counts copies and not kinds: three of one pair and one of another make 4.
int OwnedInAll() {
    long long total = 0;
    for (const AnimalInfoData& entry : PersistenData::records().myAnimals) total += entry._count;
    return static_cast<int>(total);
}

// The names of what SaveRoutine is to save: the SP in both cases, the animal list only where the
// owned animals may have changed.
std::vector<std::string> SaveParameters(bool animals) {
    std::vector<std::string> parameters;
    if (animals) parameters.emplace_back("param_animalList");
    parameters.emplace_back("param_SP");
    return parameters;
}

void ShowMoney(int amount, const std::string& what) {
    AddMessColor(std::to_string(amount) + " SP " + what);
}

}  // namespace

// --- the buy box of the main menu ---------------------------------------------------------------

void ShopPage::HideBuyConfirmation() {
    engine::GameObject* box = Panel("boxConfirm");
    if (!box) return;
    // Declining brings the sound and the slide with it; a box already hidden is just put at its
    // rest position, silently.
    if (box->activeSelf()) {
        DeclineBuyRandomAnimal();
    } else if (engine::RectTransform* rect = RectOf(box)) {
        rect->SetAnchoredPosition(kBoxConfirmRest);
    }
}

void ShopPage::OpenConfiurmBuyAnimal() {
    AndroidTool::single().Ad2Func();
    ContextServices::Get().PlayOneShotforward();
    Select(Panel("boxConfirm/no"));
    engine::GameObject* box = Panel("boxConfirm");
    if (!box) return;
    box->SetActive(true);
    StartSlide(RectOf(box), {0, 55}, 0.25f);
}

void ShopPage::DeclineBuyRandomAnimal() {
    ContextServices::Get().PlayOneShotbackward();
    engine::GameObject* box = Panel("boxConfirm");
    if (!box) return;
    StartSlide(RectOf(box), kBoxConfirmRest, 0.25f);
    box->SetActive(false);
}

void ShopPage::ConfirmBuyRandomAnimal() {
    // BuyRandomAnimal does not check menuBusy itself, so the check has to stand here, before any
    // money is taken.
    if (state().menuBusy) return;
    ContextServices::Get().PlayOneShotforward();
    // The box slides away only after a purchase; with too little SP it stays open.
    if (BuyRandomAnimal()) StartSlide(RectOf(Panel("boxConfirm")), kBoxConfirmRest, 0.25f);
}

bool ShopPage::BuyRandomAnimal() {
    if (!MoneyIconCounter::TrySpend(kRandomAnimalPrice)) return false;
    ShowMoney(kRandomAnimalPrice, Language::hasBeenRemoved());
    // The save starts right after paying and not at the end of the show, which lasts until the
    // player answers.
    StartCoroutine(PersistenData::SaveRoutine(false, SaveParameters(false)));
    StartCoroutine(GetAnimalRoutine(DrawRandomSpecies()));
    return true;
}

// --- new animals ---------------------------------------------------------------------------------

int ShopPage::DrawRandomSpecies() {
    // Draws by running sum. With rarities 1, 3 and 5 the weights are 5, 3 and 1, in all 9; a draw
    // of 6 is not below 5 but is below 5 + 3 = 8, so index 1 is taken. A row of rarity 6 has
    // weight 0 and is passed over.
    const std::vector<SpeciesEntry>& catalogue = SpeciesTable::current().entries;
    int total = 0;
    for (const SpeciesEntry& row : catalogue) total += 6 - row.rarity;
    engine::Log::Info("Random animal weights: " + std::to_string(total));
    // An empty catalogue leaves no range to draw from, so index 0 is returned without a draw.
    if (total <= 0) return 0;
    const int r = engine::Random::Range(0, total);
    int sum = 0;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        sum += 6 - catalogue[i].rarity;
        if (r < sum) return static_cast<int>(i);
    }
    return static_cast<int>(catalogue.size()) - 1;
}

bool ShopPage::ReadyToShow() const {
    return !state().menuBusy;
}

void ShopPage::ShowGetAnimalUI(int species) {
    if (state().menuBusy) return;
    // Any negative number buys a random animal, not just -1. A species named outright costs
    // nothing.
    if (species < 0) {
        BuyRandomAnimal();
        return;
    }
    if (species >= SpeciesTable::Count()) {
        engine::Log::Error("No such species to give: " + std::to_string(species));
        return;
    }
    StartCoroutine(GetAnimalRoutine(species));
}

engine::Routine ShopPage::GetAnimalRoutine(int species) {
    // Set before the first co_await, so no second show can start while the current menu is still
    // closing.
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    ContextServices::Get().ShowCutScene();
    co_await CloseCurrentMenu();
    if (camera()) camera()->ShowBuyCutsceneView();

    // If the animal, its body or the box is missing, only the birth is skipped. The question below
    // still comes, so a paid animal can be kept or sold all the same.
    if (engine::GameObject* animal = SpeciesUnits::MegerAnimal(species, species)) {
        AnimalBox::Init(animal);
        AnimalBody* unit = animal->GetComponent<AnimalBody>();
        if (AnimalBox* box = AnimalBox::box().instance.get(); box && unit)
            co_await box->Born(*unit);
    }
    ContextServices::Get().HideCutScene();
    co_await engine::WaitForSeconds{0.5f};

    co_await AskSellOrKeep(species, species, OprationAnimalState::gainAnimal);
    if (state()._sellKeepState == SellKeepState::keep) {
        PersistenData::AddOwnedAnimal(species, species);
        AddMessColor(Language::GetAddedToWarehouseString(
            GetNewName(static_cast<animalName>(species), static_cast<animalName>(species))));
        // Kept animals reach the files with the next save; a bought one is paid already.
        co_await PersistenData::SaveRoutine(false, SaveParameters(true));
    } else {
        // The new animal has not been added to the owned ones yet, so selling it only pays out and
        // there is nothing to remove.
        const int price = SalePrice(species, species);
        MoneyIconCounter::AddSPMoneyCount(price);
        ShowMoney(price, Language::hasBeenAdded());
        co_await PersistenData::SaveRoutine(true, SaveParameters(true));
    }
    AnimalBox::Hide();
    if (camera()) camera()->ShowGarageView();
    // Cleared before the main menu opens, so that buying works again as soon as the menu shows.
    state().menuBusy = false;
    OpenMainMenu();
}

engine::Routine ShopPage::AskSellOrKeep(int body, int head, OprationAnimalState mode) {
    // Reset before the panel shows; an answer left over from the last question would end the wait
    // at once.
    state()._sellKeepState = SellKeepState::waiting;
    menu_.editArmy().ShowAnimalStatistics(SpeciesUnits::GetAnimalBody(body),
                                          SpeciesUnits::GetAnimalHead(head), mode);
    while (state()._sellKeepState == SellKeepState::waiting) co_await engine::WaitForFixedUpdate{};
}

void ShopPage::StatisticMenuSell() {
    // Holds for new animals too: with fewer than 4 owned in all, a click on sell leaves
    // AskSellOrKeep waiting and only keep ends it.
    if (OwnedInAll() < 4) {
        AddMessColor(Language::tooFewToSell());
        return;
    }
    // Outside the army editor the click just answers the waiting AskSellOrKeep. menuBusy is set
    // during that show, so its check must come after this branch or the answer would be dropped.
    if (!editingArmy()) {
        state()._sellKeepState = SellKeepState::sell;
        return;
    }
    if (state().menuBusy) return;
    StartCoroutine(SellRoutine());
}

void ShopPage::StatisticMenuKeep() {
    // In the army editor the button has no question to answer, so it does nothing there.
    if (!editingArmy()) state()._sellKeepState = SellKeepState::keep;
}

engine::Routine ShopPage::SellRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    // Copied before the co_await below, as the pair in state() may be another one by the time the
    // routine goes on.
    const int body = state().animalToSellBody;
    const int head = state().animalToSellHead;
    // With no copy left nothing is paid. The flag must be released on this way out too, or later
    // sales and shows would be refused.
    if (PersistenData::GetOwnedCount(body, head) <= 0) {
        state().menuBusy = false;
        co_return;
    }
    PersistenData::RemoveAnimalData(body, head);
    const int price = SalePrice(body, head);
    MoneyIconCounter::AddSPMoneyCount(price);
    ShowMoney(price, Language::hasBeenAdded());
    // A pair sold out of the army leaves it: the saved army keeps only what is owned, and
    // a unit standing for a copy no longer owned leaves the garage.
    if (PersistenData::records().settings && PersistenData::records().settings->TrimArmyToOwned())
        if (AnimalPlacerGarage* garage = AnimalPlacerGarage::garage().instance.get())
            garage->PlaceArmies();
    // Started after the removal, the payment and the trimming, so one save covers them all. The
    // routine does not wait for it, but menuBusy stays set until the list has been updated.
    StartCoroutine(PersistenData::SaveRoutine(false, SaveParameters(true)));
    co_await menu_.editArmy().TakeAnimalFromListRoutine(body, head, false);
    state().menuBusy = false;
}

}  // namespace zarnoth
