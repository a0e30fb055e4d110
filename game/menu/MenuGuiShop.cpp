// New animals for the player, and selling them: the get-animal show in the animal box,
// the keep-or-sell question and the sale from the statistics panel.

#include <string>
#include <vector>

#include "army/AnimalBox.h"
#include "army/AnimalPlacerGarage.h"
#include "army/MoneyIconCounter.h"
#include "battle/AnimalBody.h"
#include "battle/CToolsCatalogue.h"
#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "localisation/Language.h"
#include "menu/MenuGui.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// What a random animal costs, and the least balance that may buy one.
constexpr int kRandomAnimalPrice = 50;

// Rises with rarity: a pair of rarity 3 sells for 30. Both the get-animal show and the sale from
// the army menu price through here, so the two stay equal.
int SalePrice(int body, int head) {
    return 10 * CToolsCatalogue::Getrarity(body, head);
}

// Counts copies, not entries: two pairs owned 3 and 1 times give 4, just enough for
// StatisticMenuSell to go ahead.
int OwnedInAll() {
    long long total = 0;
    for (const AnimalInfoData& entry : PersistenData::records().myAnimals) total += entry._count;
    return static_cast<int>(total);
}

// The balance is always in the list; `animals` adds the owned animals, for saves that follow a
// change to them.
std::vector<std::string> SaveParameters(bool animals) {
    std::vector<std::string> parameters;
    if (animals) parameters.emplace_back("param_animalList");
    parameters.emplace_back("param_SP");
    return parameters;
}

// `amount` is passed as a positive number even for a charge; `what` carries the direction.
void ShowMoney(int amount, const std::string& what) {
    AddMessColor(std::to_string(amount) + " SP " + what);
}

}  // namespace

// Weighted draw in which each row gets 6 - rarity tickets. Rarities 1, 3 and 5 give weights 5, 3
// and 1, total 9: r from 0 to 4 picks the first row, 5 to 7 the second, 8 the third. A row of
// rarity 6 adds no tickets.
int MenuGui::DrawRandomSpecies() {
    const auto& catalogue = CToolsCatalogue::species().animals;
    int total = 0;
    for (const AnimalStruct& row : catalogue) total += 6 - row.rarity;
    engine::Log::Info("Random animal weights: " + std::to_string(total));
    // An empty catalogue ends here with index 0, so the last return never yields -1 for it.
    if (total <= 0) return 0;
    const int r = engine::Random::Range(0, total);
    int sum = 0;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        sum += 6 - catalogue[i].rarity;
        if (r < sum) return static_cast<int>(i);
    }
    return static_cast<int>(catalogue.size()) - 1;
}

// A negative `species` passes the range check on purpose: GetAnimalRoutine takes it as a paid
// random draw, while an index from 0 up is given without charge.
void MenuGui::ShowGetAnimalUI(int species) {
    if (state().menuBusy) return;
    if (species >= static_cast<int>(CToolsCatalogue::species().animals.size())) {
        engine::Log::Error("No such species to give: " + std::to_string(species));
        return;
    }
    StartCoroutine(GetAnimalRoutine(species));
}

// Holds `menuBusy` from the first line until the animal is kept or sold, across every wait
// between, so no other menu change can start during the show.
engine::Routine MenuGui::GetAnimalRoutine(int species) {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    ContextServices::Get().ShowCutScene();
    co_await CloseCurrentMenu();
    if (camera_) camera_->ShowBuyCutsceneView();

    if (species < 0) {
        species = DrawRandomSpecies();
        MoneyIconCounter::AddSPMoneyCount(-kRandomAnimalPrice);
        ShowMoney(kRandomAnimalPrice, Language::hasBeenRemoved());
        // Started, not awaited, so the show goes on meanwhile. Only the balance is listed, as the
        // animal is not owned until the player keeps it.
        StartCoroutine(PersistenData::SaveRoutine(false, SaveParameters(false)));
    }

    // Without a built animal, or without a box or unit, the birth is skipped but the question is
    // still asked.
    if (engine::GameObject* animal = CToolsCatalogue::MegerAnimal(species, species)) {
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
        AddMessColor(Language::GetAddedToWarehouseString(CToolsCatalogue::GetNewName(
            static_cast<animalName>(species), static_cast<animalName>(species))));
        // Kept animals reach the files with the next save; a bought one is paid already.
        co_await PersistenData::SaveRoutine(false, SaveParameters(true));
    } else {
        // The animal was never added to the owned ones, so selling it only pays out and nothing
        // has to be removed.
        const int price = SalePrice(species, species);
        MoneyIconCounter::AddSPMoneyCount(price);
        ShowMoney(price, Language::hasBeenAdded());
        co_await PersistenData::SaveRoutine(true, SaveParameters(true));
    }
    AnimalBox::Hide();
    if (camera_) camera_->ShowGarageView();
    // Cleared before OpenMainMenu, since a menu opened while the flag is set does nothing.
    state().menuBusy = false;
    OpenMainMenu();
}

// Finishes once StatisticMenuSell or StatisticMenuKeep writes an answer. The reset to `waiting`
// comes before the panel shows, or an answer left from an earlier question would end the wait at
// once.
engine::Routine MenuGui::AskSellOrKeep(int body, int head, OprationAnimalState mode) {
    state()._sellKeepState = SellKeepState::waiting;
    ShowAnimalStatistics(CToolsCatalogue::GetAnimalBody(body), CToolsCatalogue::GetAnimalHead(head),
                         mode);
    while (state()._sellKeepState == SellKeepState::waiting) co_await engine::WaitForFixedUpdate{};
}

// One button with two uses: outside the army menu it answers AskSellOrKeep, inside it starts a
// sale. With fewer than four animals owned it only shows a message, and an open question goes on
// waiting.
void MenuGui::StatisticMenuSell() {
    if (OwnedInAll() < 4) {
        AddMessColor(Language::tooFewToSell());
        return;
    }
    // Has to precede the busy check: GetAnimalRoutine keeps `menuBusy` set while it waits for this
    // very answer.
    if (!editingArmy()) {
        state()._sellKeepState = SellKeepState::sell;
        return;
    }
    if (state().menuBusy) return;
    StartCoroutine(SellRoutine());
}

void MenuGui::StatisticMenuKeep() {
    if (!editingArmy()) state()._sellKeepState = SellKeepState::keep;
}

engine::Routine MenuGui::SellRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    // Copied to locals because the shared pair may change while the routine is suspended below.
    const int body = state().animalToSellBody;
    const int head = state().animalToSellHead;
    if (PersistenData::GetOwnedCount(body, head) <= 0) {
        state().menuBusy = false;
        co_return;
    }
    // Removal comes before TrimArmyToOwned, which needs the reduced count to see that a unit has
    // lost its copy.
    PersistenData::RemoveAnimalData(body, head);
    const int price = SalePrice(body, head);
    MoneyIconCounter::AddSPMoneyCount(price);
    ShowMoney(price, Language::hasBeenAdded());
    // A pair sold out of the army leaves it: the saved army keeps only what is owned, and
    // a unit standing for a copy no longer owned leaves the garage.
    if (PersistenData::records().settings && PersistenData::records().settings->TrimArmyToOwned())
        if (AnimalPlacerGarage* garage = AnimalPlacerGarage::garage().instance.get())
            garage->PlaceArmies();
    StartCoroutine(PersistenData::SaveRoutine(false, SaveParameters(true)));
    // Awaited so that the menu stays busy until the list has finished changing.
    co_await TakeAnimalFromListRoutine(body, head, false);
    state().menuBusy = false;
}

}  // namespace zarnoth
