#pragma once

#include "army/GetAnimalSequence.h"
#include "engine/core/Routine.h"
#include "menu/MenuPage.h"

namespace zarnoth {

// New animals for the player, and selling them: the buy box of the main menu, the
// get-animal show in the animal box, the keep-or-sell question and the sale from the
// statistics panel.
class ShopPage : public MenuPage, public GetAnimalSequence {
  public:
    explicit ShopPage(MenuGui& menu) : MenuPage(menu) {}

    // What a random animal costs: the least balance that buys one.
    static constexpr int kRandomAnimalPrice = 50;

    void OpenConfiurmBuyAnimal();
    void DeclineBuyRandomAnimal();
    void ConfirmBuyRandomAnimal();
    // Puts the buy box away: declined when it shows, back at its rest otherwise.
    void HideBuyConfirmation();
    bool ReadyToShow() const override;
    // `species` -1 draws a random animal and pays for it first; nothing starts (and nothing
    // is paid) when the balance is short.
    void ShowGetAnimalUI(int species) override;
    engine::Routine GetAnimalRoutine(int species);
    // A species drawn with weight 6 - rarity.
    static int DrawRandomSpecies();
    // Shows the pair and waits until the player keeps or sells it.
    engine::Routine AskSellOrKeep(int body, int head, OprationAnimalState mode);
    void StatisticMenuSell();
    void StatisticMenuKeep();
    engine::Routine SellRoutine();

  private:
    // Pays for a random animal and starts its show; false, with nothing changed, when the
    // balance is short.
    bool BuyRandomAnimal();
};

}  // namespace zarnoth
