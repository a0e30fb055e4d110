#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zarnoth {

class GetAnimalSequence;

// One slot of the shop's daily offer: a pure animal that changes every day, at its
// catalogue price moved by a daily offset. Slots with different `shift` values show
// species a fifth of the catalogue apart.
class DailyOffer : public engine::Behaviour {
  public:
    int shift = 0;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Image> icon;
    // The species on offer; -1 until the offer is shown.
    int index = -1;
    // Where `price` and `icon` are under the offer, for layouts (found when first shown).
    std::string pricePath, iconPath;

    // The catalogue price of the species, moved by ((day of the year × 3) mod 5) − 2.
    static int GetAnimalSellPrice(int species);
    // Day of the year of the local date, 1 to 366.
    static int DayOfYear();

    // The menu that shows a new animal to the player.
    void SetSequence(GetAnimalSequence* sequence) { sequence_ = sequence; }

    // Pays for the offer and hands the animal over, or says the player lacks the SP.
    void BuyAnimal();
    // Works out today's species and shows it with its price.
    void ShowOffer();

    void OnEnable() override { ShowOffer(); }

    // {"type": "DailyOffer", "shift": "1", "price": "price", "icon": "icon"} (paths under
    // the element); the element's buy button names "DailyOffer.BuyAnimal".
    static void RegisterLayoutComponent();

  private:
    GetAnimalSequence* sequence_ = nullptr;
};

}  // namespace zarnoth
