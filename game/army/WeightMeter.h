#pragma once

#include "core/EventManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace zarnoth {

// The weight gauge of the edit-army menu; it owns the army's weight limit. Its children
// are the needle, the weight text and the army health text, in that order. While it is
// shown it follows "WeightUpdated"; the needle eases towards the army's share of the limit.
class WeightMeter : public engine::Behaviour {
  public:
    // Kilograms the units standing in the garage may weigh together.
    static constexpr int maxWeight = 500;
    // Degrees of needle travel from an empty army to the full limit.
    static constexpr float kFullTurn = 180.0f;
    // How fast the shown angle closes on the target, per second.
    static constexpr float kEaseRate = 5.0f;

    engine::Ref<engine::Transform> needle;
    engine::Ref<engine::Text> weightText;
    engine::Ref<engine::Text> armyHealthText;
    // Degrees the needle heads for and the degrees it shows now.
    float targetAngle = 0;
    float displayedAngle = 0;
    // The army's weight at the last "WeightUpdated".
    int weight = 0;

    // Reads the army's weight and life into the texts.
    void ShowWeight();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Lets layouts attach it: {"type": "WeightMeter"}; the element needs the three children.
    static void RegisterLayoutComponent();

  private:
    Event<>::Subscription onWeightUpdated_;
};

}  // namespace zarnoth
