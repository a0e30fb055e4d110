#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GUI.h"

namespace engine {
class Template;
}

namespace zarnoth {

class AnimalBody;
class UnitServices;

// The units' services of a game session: the ones handed down, and whether the stand-in
// has reported the missing wire.
struct UnitWiring {
    UnitServices* provided = nullptr;
    bool reportedUnwired = false;
};

// What the battle units ask of the scene they stand in: the unit list of the
// context (`BattleRun::aliveAnimals`), the player's control, the screen flash and the
// gamepad, the army bars, the progress record, the battle camera, the context's flags
// and the overlay drawing. The game context hands it down when it is created
// (UnitServices::Provide); units of a scene without it log an error once and stand in
// no list.
class UnitServices {
  public:
    virtual ~UnitServices() = default;

    // The unit list: a unit adds itself when it is created and removes itself when it
    // is destroyed.
    virtual void RegisterAlive(AnimalBody& unit) = 0;
    virtual void UnregisterAlive(AnimalBody& unit) = 0;
    virtual const std::vector<AnimalBody*>& AliveAnimals() const = 0;

    // `unit` is the one the player controls.
    virtual bool IsPlayerUnit(const AnimalBody& unit) const = 0;
    // The red flash of the screen when the player's unit is hit (`CTools.Damage`).
    virtual void DamageFlash() = 0;
    // The gamepad's low-frequency motor, for that many seconds, when the player's unit hits.
    virtual void Rumble(float seconds) = 0;
    // The army life bars of the battle (`ArmyLifeUI.DoInit`).
    virtual void RefreshArmyLife() = 0;
    // A kill by one of the player's units (the progress record's `Kills`).
    virtual void CountAllyKill() = 0;
    // Every unit an attack hits (the battle camera marks the victims of the player's unit).
    virtual void ReportHit(AnimalBody& victim, AnimalBody& attacker) = 0;
    // The hit effect template (`CTools.hitEffect`); null when the scene has none.
    virtual const engine::Template* HitEffect() const = 0;
    // The flames of a breath, pouring along the copy's up axis; null when the scene has none.
    virtual const engine::Template* BreathEffect() const = 0;

    // Context flags.
    virtual bool AnimationsON() const = 0;
    virtual bool IsOnMenu() const = 0;
    virtual bool GuiEnabled() const = 0;
    virtual bool IsPaused() const = 0;
    // The point is in front of the main camera (`CTools.InverseTransformPoint`).
    virtual bool InFrontOfCamera(engine::Vector3 point) const = 0;
    // The shadowed label of the overlays (`CTools.DrawGUI`) and the solid box
    // (`CTools.SetBackgroundColor`).
    virtual void DrawLabel(const engine::Rect& rect, const std::string& text,
                           engine::GUIStyle& style, float alpha) = 0;
    virtual void DrawBox(const engine::Rect& rect, engine::Color color) = 0;
    // A floating text over a unit: outlined, so that it reads on any ground.
    virtual void DrawFloatingText(const engine::Rect& rect, const std::string& text,
                                  engine::GUIStyle& style, float alpha) = 0;

    // The services of the scene: the ones handed down, or stand-ins that log an error
    // the first time they are asked.
    static UnitServices& Get();
    static void Provide(UnitServices* services) { wiring().provided = services; }
    static bool provided() { return wiring().provided != nullptr; }

    // The wiring of the session the running engine belongs to.
    static UnitWiring& wiring();
};

}  // namespace zarnoth
