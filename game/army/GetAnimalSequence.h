#pragma once

namespace zarnoth {

// What a menu shows when the player gets a new pure animal (the daily offer, a
// reward): the menu that owns the get-animal show hands it to the offers.
class GetAnimalSequence {
  public:
    virtual ~GetAnimalSequence() = default;
    // Gives the player one animal of `species`; the price is already paid.
    virtual void ShowGetAnimalUI(int species) = 0;
};

}  // namespace zarnoth
