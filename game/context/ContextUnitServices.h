#pragma once

#include "battle/UnitServices.h"

namespace zarnoth {

// The battle units' services as the game context answers them: its unit list, flags and
// overlay drawing, the army bars, the progress record, the gamepad, and the player's
// control and battle camera of the scene. The first context hands it down when it is
// created; it holds no state of its own.
class ContextUnitServices : public UnitServices {
  public:
    static ContextUnitServices& Instance();

    void RegisterAlive(AnimalBody& unit) override;
    void UnregisterAlive(AnimalBody& unit) override;
    const std::vector<AnimalBody*>& AliveAnimals() const override;
    bool IsPlayerUnit(const AnimalBody& unit) const override;
    void DamageFlash() override;
    void Rumble(float seconds) override;
    void RefreshArmyLife() override;
    void CountAllyKill() override;
    void ReportHit(AnimalBody& victim, AnimalBody& attacker) override;
    const engine::Template* HitEffect() const override;
    const engine::Template* BreathEffect() const override;
    bool AnimationsON() const override;
    bool IsOnMenu() const override;
    bool GuiEnabled() const override;
    bool IsPaused() const override;
    bool InFrontOfCamera(engine::Vector3 point) const override;
    void DrawLabel(const engine::Rect& rect, const std::string& text, engine::GUIStyle& style,
                   float alpha) override;
    void DrawBox(const engine::Rect& rect, engine::Color color) override;
    void DrawFloatingText(const engine::Rect& rect, const std::string& text,
                          engine::GUIStyle& style, float alpha) override;
};

}  // namespace zarnoth
