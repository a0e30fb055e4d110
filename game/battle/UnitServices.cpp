#include "battle/UnitServices.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace zarnoth {

namespace {

const bool registered = engine::StaticState::Register("UnitServices", &UnitServices::ResetStatics);

// A scene that made units without handing down their services: every answer is "no"
// and the first question says which wire is missing.
class Unwired : public UnitServices {
  public:
    void RegisterAlive(AnimalBody&) override { Report(); }
    void UnregisterAlive(AnimalBody&) override {}
    const std::vector<AnimalBody*>& AliveAnimals() const override {
        Report();
        return none_;
    }
    bool IsPlayerUnit(const AnimalBody&) const override { return Report(); }
    void DamageFlash() override { Report(); }
    void Rumble(float) override { Report(); }
    void RefreshArmyLife() override { Report(); }
    void CountAllyKill() override { Report(); }
    void ReportHit(AnimalBody&, AnimalBody&) override { Report(); }
    const engine::Template* HitEffect() const override {
        Report();
        return nullptr;
    }
    bool AnimationsON() const override { return Report(); }
    bool IsOnMenu() const override { return Report(); }
    bool GuiEnabled() const override { return Report(); }
    bool IsPaused() const override { return Report(); }
    bool InFrontOfCamera(engine::Vector3) const override { return Report(); }
    void DrawLabel(const engine::Rect&, const std::string&, engine::GUIStyle&, float) override {
        Report();
    }
    void DrawBox(const engine::Rect&, engine::Color) override { Report(); }
    void DrawFloatingText(const engine::Rect&, const std::string&, engine::GUIStyle&,
                          float) override {
        Report();
    }

    void Rearm() { reported_ = false; }

  private:
    bool Report() const {
        if (!reported_)
            engine::Log::Error(
                "Battle units: no UnitServices handed down (the scene's game context provides "
                "them with UnitServices::Provide)");
        reported_ = true;
        return false;
    }
    mutable bool reported_ = false;
    std::vector<AnimalBody*> none_;
};

Unwired& StandIn() {
    static Unwired unwired;
    return unwired;
}

}  // namespace

UnitServices& UnitServices::Get() {
    return provided_ ? *provided_ : StandIn();
}

void UnitServices::ResetStatics() {
    provided_ = nullptr;
    StandIn().Rearm();
}

}  // namespace zarnoth
