#pragma once

#include <utility>
#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Component.h"

namespace zarnoth {

// One button of the first-army panel a new player sees: each carries an element and
// gives its animals.
class ChooseFirstArmy : public engine::Behaviour {
  public:
    MaterialType selectedArmy = MaterialType::none;

    // The (body, head) pairs an element's first army is made of; none for `none`.
    static std::vector<std::pair<animalName, animalName>> ArmyOf(MaterialType type);

    // Adds the element's animals to the owned list and closes the panel (the button's
    // grandparent), which lets the garage build and save the army.
    void PressButton();

    // The button's label: the element and the animals it brings, in the current language.
    void Start() override;

    // {"type": "ChooseFirstArmy", "selectedArmy": "water"}; the button names
    // "ChooseFirstArmy.PressButton".
    static void RegisterLayoutComponent();
};

}  // namespace zarnoth
