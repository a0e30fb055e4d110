#pragma once

namespace zarnoth {

// What a menu shows when the player gets a new pure animal (the daily offer, a
// reward): the menu that owns the get-animal show hands it to the offers.
class GetAnimalSequence {
  public:
    virtual ~GetAnimalSequence() = default;
    // Whether the show can start now (no other menu change is under way); an offer charges
    // only when it can.
    virtual bool ReadyToShow() const = 0;
    // Gives the player one animal of `species`; the price is already paid.
    virtual void ShowGetAnimalUI(int species) = 0;
};

}  // namespace zarnoth
