/*
 * Turns the army's weight into a text and a needle angle. The weightUpdated event makes ShowWeight
 * read weight and life and write the texts, while Update moves the needle a little each frame from
 * the weight stored then. Awake looks up the children first; later uses check their reference, so
 * a gauge short of one child still drives the others.
 */
#include "army/WeightMeter.h"

#include <map>
#include <string>

#include "army/ArmyWeight.h"
#include "battle/CToolsBattle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"

namespace zarnoth {

namespace {

// Null when the parent has too few children or the child has no text: with two children, index 2
// gives null.
engine::Text* ChildText(const engine::Transform& parent, int index) {
    engine::Transform* child = parent.childCount() > index ? parent.GetChild(index) : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void WeightMeter::Awake() {
    targetAngle = 0;
    displayedAngle = 0;
    weight = 0;
    engine::Transform* self = transform();
    needle = self->childCount() > 0 ? self->GetChild(0) : nullptr;
    weightText = ChildText(*self, 1);
    armyHealthText = ChildText(*self, 2);
    if (!needle || !weightText || !armyHealthText)
        engine::Log::Error("Weight gauge \"" + gameObject()->name() +
                           "\" needs a needle, a weight text and an army health text as its "
                           "first three children");
    // Stays hidden until ShowWeight finds allies with life left.
    if (armyHealthText) armyHealthText->gameObject()->SetActive(false);
    if (weightText) weightText->SetText("");
}

void WeightMeter::OnEnable() {
    onWeightUpdated_ = EventManager::Listen(&EventManager::weightUpdated, [this] { ShowWeight(); });
}

void WeightMeter::OnDisable() {
    onWeightUpdated_.Reset();
}

void WeightMeter::ShowWeight() {
    weight = GetAllWeight();
    if (engine::Text* text = weightText.get()) {
        text->SetText(std::to_string(weight) + "/" + std::to_string(maxWeight) + "kg");
        // Exactly 500 is still within the limit and white; 501 is red.
        text->color = weight > maxWeight ? engine::Color::red() : engine::Color::white();
    }
    engine::Text* health = armyHealthText.get();
    if (!health) return;
    const int life = CToolsBattle::GetTotalAliveAnimalLife(factionType::ally);
    if (life <= 0) {
        health->gameObject()->SetActive(false);
        return;
    }
    health->gameObject()->SetActive(true);
    health->SetText(Language::armyHealth() + ": " + std::to_string(life));
}

void WeightMeter::Update() {
    // 250 of 500 gives 90 degrees; 600 would give 216 and is held at 180.
    targetAngle = engine::Mathf::Clamp(
        static_cast<float>(weight) / static_cast<float>(maxWeight) * kFullTurn, 0.0f, kFullTurn);
    // Covers a share of the remaining gap: a frame of 0.02 s gives 0.1, so a gap of 90 degrees
    // shrinks by 9.
    displayedAngle =
        engine::Mathf::Lerp(displayedAngle, targetAngle, engine::Time::deltaTime() * kEaseRate);
    if (engine::Transform* hand = needle.get()) hand->SetLocalEulerAngles({0, 0, -displayedAngle});
}

void WeightMeter::RegisterLayoutComponent() {
    engine::UiComponents::Register(
        "WeightMeter", [](engine::GameObject& element, const std::map<std::string, std::string>&) {
            element.AddComponent<WeightMeter>();
        });
}

}  // namespace zarnoth
