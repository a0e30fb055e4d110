#include "battle/UnitServices.h"

#include "core/SessionPart.h"
#include "engine/core/Log.h"

namespace zarnoth {

namespace {

// A scene that made units without handing down their services: every answer is "no"
// and the first question of a session says which wire is missing. It holds nothing of its
// own, so one serves every session.
class Unwired : public UnitServices {
  public:
    void RegisterAlive(AnimalBody&) override { Report(); }
    // Silent, unlike registering: a unit that leaves needs no services, and it does not use up the
    // session's one report.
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
    const engine::Template* BreathEffect() const override {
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

  private:
    // Returns false so that the yes-or-no questions can report and answer in one expression.
    bool Report() const {
        // The flag belongs to the session rather than to this shared object, so a later session
        // without services logs its own error.
        bool& reported = UnitServices::wiring().reportedUnwired;
        if (!reported)
            engine::Log::Error(
                "Battle units: no UnitServices handed down (the scene's game context provides "
                "them with UnitServices::Provide)");
        reported = true;
        return false;
    }
    // AliveAnimals returns a reference, so the empty list has to outlive the call. Loops over it
    // simply run zero times.
    const std::vector<AnimalBody*> none_{};
};

Unwired& StandIn() {
    static Unwired unwired;
    return unwired;
}

}  // namespace

UnitWiring& UnitServices::wiring() {
    return SessionPart<UnitWiring>();
}

UnitServices& UnitServices::Get() {
    UnitServices* provided = wiring().provided;
    return provided ? *provided : StandIn();
}

}  // namespace zarnoth
