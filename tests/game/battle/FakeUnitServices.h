/*
 * Answers the units under test in place of a running battle: calls coming through UnitServices are
 * either noted in public members or answered from them. A test sets up the answers first, lets the
 * units act, then reads the counts and lists. Drawing is passed on to engine::GUI, and the
 * remaining queries return constants.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/UnitServices.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"

namespace zarnoth::battle_test {

// The battle's services for units fought without a game context: a unit list of its
// own, and a record of what the units asked for.
class FakeUnitServices : public UnitServices {
  public:
    std::vector<AnimalBody*> alive;
    const AnimalBody* playerUnit = nullptr;
    int damageFlashes = 0;
    std::vector<float> rumbles;
    int armyRefreshes = 0;
    int allyKills = 0;
    std::vector<std::pair<AnimalBody*, AnimalBody*>> hits;  // victim, attacker
    // Called at each hit, to look at the units at that moment.
    std::function<void(AnimalBody& victim, AnimalBody& attacker)> onHit;
    const engine::Template* hitEffect = nullptr;
    bool animationsON = true;
    bool paused = false;

    void RegisterAlive(AnimalBody& unit) override { alive.push_back(&unit); }
    // Removes every entry for the unit, so one registered twice disappears with a single call; a
    // unit not in the list changes nothing.
    void UnregisterAlive(AnimalBody& unit) override { std::erase(alive, &unit); }
    // Hands out the list itself, not a copy: registering or unregistering a unit while looping
    // over it invalidates the loop's iterators.
    const std::vector<AnimalBody*>& AliveAnimals() const override { return alive; }
    // Compares addresses, so while playerUnit is null no unit is the player's.
    bool IsPlayerUnit(const AnimalBody& unit) const override { return &unit == playerUnit; }
    void DamageFlash() override { ++damageFlashes; }
    void Rumble(float seconds) override { rumbles.push_back(seconds); }
    void RefreshArmyLife() override { ++armyRefreshes; }
    void CountAllyKill() override { ++allyKills; }
    void ReportHit(AnimalBody& victim, AnimalBody& attacker) override {
        // Recorded before the callback runs, so onHit finds its own hit at hits.back().
        hits.emplace_back(&victim, &attacker);
        if (onHit) onHit(victim, attacker);
    }
    const engine::Template* HitEffect() const override { return hitEffect; }
    const engine::Template* BreathEffect() const override { return nullptr; }
    bool AnimationsON() const override { return animationsON; }
    bool IsOnMenu() const override { return false; }
    bool GuiEnabled() const override { return true; }
    bool IsPaused() const override { return paused; }
    bool InFrontOfCamera(engine::Vector3 point) const override {
        engine::Camera* camera = engine::Camera::main();
        // With no main camera nothing is in front, and a point level with the camera (z = 0) is
        // not either.
        return camera && camera->transform()->InverseTransformPoint(point).z > 0;
    }
    void DrawLabel(const engine::Rect& rect, const std::string& text, engine::GUIStyle& style,
                   float) override {
        engine::GUI::Label(rect, text, style);
    }
    void DrawBox(const engine::Rect& rect, engine::Color) override { engine::GUI::Box(rect, {}); }
    void DrawFloatingText(const engine::Rect& rect, const std::string& text,
                          engine::GUIStyle& style, float) override {
        engine::GUI::Label(rect, text, style);
    }
};

}  // namespace zarnoth::battle_test
