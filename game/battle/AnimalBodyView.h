#pragma once

#include <string>
#include <vector>

#include "battle/AnimalBody.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace zarnoth {

// One floating text above a unit (a damage number, a kill message).
struct DamageText {
    float _time = 0;
    float _duration = 0;
    std::string text;
    engine::Color _color;
    int _font = 0;

    DamageText(std::string text, engine::Color color, float duration, int font);
    bool GetIsTimeLargerThanDuration() const;
    float GetTimeDurationPercent() const;
};

// What a battle unit shows of itself: the texts it announces floating above it, its life
// bar and its outline in its side's colour. It sits beside the unit's AnimalBody (the
// species' body template adds it) and only reads it: a battle fights the same without it
// and without the GUI pass.
class AnimalBodyView : public engine::Behaviour, public UnitLook {
  public:
    std::vector<DamageText> damageTextList;

    // The view of `unit`, null for a unit shown without one.
    static AnimalBodyView* Of(const AnimalBody& unit);

    void ShowText(std::string text, engine::Color color, float seconds, int font) override;
    void SideChanged() override;
    // Lights the unit up for kFlashSeconds, from pale to white with the blow's strength.
    void HitTaken(float strength) override;
    static constexpr float kFlashSeconds = 0.12f;

    void DrawAnimalLifeBar(const engine::Rect& rect);
    void SetOutlineState(bool isShow);
    // Colours the outlines the unit has in its side's colour.
    void UpdateSelectRole();

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

  private:
    AnimalBody* body() const;
    // The materials the flash covered, put back when it ends.
    struct Covered {
        engine::Ref<engine::MeshRenderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> materials;
    };
    std::vector<Covered> covered_;
    std::shared_ptr<engine::Material> flash_;
    float flashEnd_ = 0;
    void EndFlash();
};

}  // namespace zarnoth
