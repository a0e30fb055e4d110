/*
 * Turns the choice of an element into a starter set of animals. ArmyOf is the single table behind
 * both uses: Start writes its pairs into the button's caption, and PressButton adds the same pairs
 * to the saved data, so the label and the result agree. The layout registration fills selectedArmy
 * from the layout's text and routes the press to the component on the pressed element.
 */
#include "army/ChooseFirstArmy.h"

#include <map>
#include <stdexcept>
#include <string>

#include "catalogue/FusedName.h"
#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

std::vector<std::pair<animalName, animalName>> ChooseFirstArmy::ArmyOf(MaterialType type) {
    using a = animalName;
    switch (type) {
        // In each pair the first value is the body and the second the head: {fox, coyote} is a fox
        // body with a coyote head, {fox, fox} a pure fox.
        case MaterialType::fire:
            return {{a::fox, a::coyote}, {a::fox, a::fox}, {a::ant, a::ant}};
        case MaterialType::water:
            return {{a::crab, a::penguin},
                    {a::penguin, a::goose},
                    {a::crab, a::snake},
                    {a::goose, a::goose}};
        case MaterialType::air:
            return {{a::deer, a::crow}, {a::condor, a::barnOwl}, {a::barnOwl, a::crow}};
        case MaterialType::rock:
            return {{a::wolf, a::goat}, {a::goat, a::possum}, {a::chicken, a::chicken}};
        // `none` ends here: the list is empty, so a press adds no animal but still closes the
        // panel.
        default:
            return {};
    }
}

void ChooseFirstArmy::PressButton() {
    for (const auto& [body, head] : ArmyOf(selectedArmy))
        PersistenData::AddAnimalData(static_cast<int>(body), static_cast<int>(head));
    ContextServices::Get().PlayOneShotforward();
    engine::Transform* parent = transform()->parent();
    engine::Transform* panel = parent ? parent->parent() : nullptr;
    // With fewer than two ancestors there is no panel to close, and only the button's own object
    // goes.
    engine::Destroy(panel ? panel->gameObject() : gameObject());
}

void ChooseFirstArmy::Start() {
    engine::Transform* label = transform()->Find("Text");
    auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
    // Without a child named "Text" that carries a text component the button keeps the caption it
    // has.
    if (!text) return;
    std::string caption = Language::GetNameBymaterialType(selectedArmy) + "\n";
    // The name already ends in a line break and each animal starts with one, so a blank line
    // separates them: fire gives its name, an empty line and three animals.
    for (const auto& [body, head] : ArmyOf(selectedArmy)) caption += "\n" + GetNewName(body, head);
    text->SetText(caption);
}

void ChooseFirstArmy::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "ChooseFirstArmy",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            static const std::map<std::string, MaterialType> kNames = {
                {"none", MaterialType::none},
                {"fire", MaterialType::fire},
                {"water", MaterialType::water},
                {"air", MaterialType::air},
                {"rock", MaterialType::rock}};
            auto* choice = element.AddComponent<ChooseFirstArmy>();
            for (const auto& [field, value] : args) {
                const auto it = kNames.find(value);
                // An unknown field and an unknown element both stop the layout here. A layout that
                // gives no field at all passes and leaves the choice at `none`.
                if (field != "selectedArmy" || it == kNames.end())
                    throw std::invalid_argument(
                        "ChooseFirstArmy takes selectedArmy: none, fire, "
                        "water, air or rock");
                choice->selectedArmy = it->second;
            }
        });
    engine::UiHandlers::Register(
        "ChooseFirstArmy.PressButton", [](const engine::UiEventArgs& args) {
            if (auto* choice = args.sender ? args.sender->GetComponent<ChooseFirstArmy>() : nullptr)
                choice->PressButton();
        });
}

}  // namespace zarnoth
