#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/gui/GUI.h"

// The battle units' only way to the game context and its neighbours (the player's
// control, the army bars, the progress record, the invulnerability buff). Each hook
// has a default that works without a context, so units can be built and fought in
// isolation; the game replaces the hooks once the context exists
// (InstallBattleSeams in the context's start-up). `Reset` puts the defaults back.
namespace zarnoth {

class AnimalBody;

struct BattleSeams {
    // The unit list of the context (`CTools.aliveAnimals`): a unit adds itself when it
    // is created and removes itself when it is destroyed.
    static std::function<void(AnimalBody&)> registerAlive;
    static std::function<void(AnimalBody&)> unregisterAlive;
    // The units currently listed (for the default hooks, `defaultAliveAnimals`).
    static std::function<const std::vector<AnimalBody*>&()> aliveAnimals;

    // The unit the player controls, if that is `unit`.
    static std::function<bool(const AnimalBody& unit)> isPlayerUnit;
    // The red flash of the screen when the player's unit is hit (`CTools.Damage`).
    static std::function<void()> damageFlash;
    // The gamepad's low-frequency motor, for that many seconds, when the player's unit hits.
    static std::function<void(float seconds)> rumble;
    // The timed invulnerability a watched advertisement grants.
    static std::function<bool(const AnimalBody& unit)> isInvulnerable;
    // The army life bars of the battle (`ArmyLifeUI.DoInit`).
    static std::function<void()> refreshArmyLife;
    // A kill by one of the player's units (the progress record's `Kills`).
    static std::function<void()> countAllyKill;

    // Context flags.
    static std::function<bool()> animationsON;
    static std::function<bool()> isOnMenu;
    static std::function<bool()> guiEnabled;
    static std::function<bool()> isPaused;
    // The point is in front of the main camera (`CTools.InverseTransformPoint`).
    static std::function<bool(engine::Vector3 point)> inFrontOfCamera;
    // The shadowed label of the overlays (`CTools.DrawGUI`) and the solid box
    // (`CTools.SetBackgroundColor`).
    static std::function<void(const engine::Rect&, const std::string&, engine::GUIStyle&, float)>
        drawLabel;
    static std::function<void(const engine::Rect&, engine::Color)> drawBox;

    // The list the default unit hooks keep.
    static std::vector<AnimalBody*> defaultAliveAnimals;

    static void Reset();
};

}  // namespace zarnoth
