/*
 * Defines the hooks through which battle units reach the game around them, and fills each with a
 * default that needs no game context. The three unit-list defaults share one vector; the others
 * answer with fixed values, do nothing or use the engine directly. The defaults go in during
 * static start-up and again whenever Reset runs.
 */
#include "battle/BattleSeams.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace zarnoth {

std::function<void(AnimalBody&)> BattleSeams::registerAlive;
std::function<void(AnimalBody&)> BattleSeams::unregisterAlive;
std::function<const std::vector<AnimalBody*>&()> BattleSeams::aliveAnimals;
std::function<bool(const AnimalBody&)> BattleSeams::isPlayerUnit;
std::function<void()> BattleSeams::damageFlash;
std::function<void(float)> BattleSeams::rumble;
std::function<bool(const AnimalBody&)> BattleSeams::isInvulnerable;
std::function<void()> BattleSeams::refreshArmyLife;
std::function<void()> BattleSeams::countAllyKill;
std::function<bool()> BattleSeams::animationsON;
std::function<bool()> BattleSeams::isOnMenu;
std::function<bool()> BattleSeams::guiEnabled;
std::function<bool()> BattleSeams::isPaused;
std::function<bool(engine::Vector3)> BattleSeams::inFrontOfCamera;
std::function<void(const engine::Rect&, const std::string&, engine::GUIStyle&, float)>
    BattleSeams::drawLabel;
std::function<void(const engine::Rect&, engine::Color)> BattleSeams::drawBox;
std::vector<AnimalBody*> BattleSeams::defaultAliveAnimals;

// Also drops the hooks the game has installed, so they must be installed again afterwards. Listed
// units are forgotten, not destroyed.
void BattleSeams::Reset() {
    defaultAliveAnimals.clear();
    registerAlive = [](AnimalBody& unit) { defaultAliveAnimals.push_back(&unit); };
    unregisterAlive = [](AnimalBody& unit) { std::erase(defaultAliveAnimals, &unit); };
    // The written return type matters: without it the lambda would return a copy, and the caller's
    // reference would dangle.
    aliveAnimals = []() -> const std::vector<AnimalBody*>& { return defaultAliveAnimals; };
    isPlayerUnit = [](const AnimalBody&) { return false; };
    damageFlash = [] {};
    rumble = [](float) {};
    isInvulnerable = [](const AnimalBody&) { return false; };
    refreshArmyLife = [] {};
    countAllyKill = [] {};
    animationsON = [] { return true; };
    isOnMenu = [] { return false; };
    guiEnabled = [] { return true; };
    isPaused = [] { return false; };
    // Without a main camera nothing counts as in front.
    inFrontOfCamera = [](engine::Vector3 point) {
        engine::Camera* camera = engine::Camera::main();
        return camera && camera->transform()->InverseTransformPoint(point).z > 0;
    };
    drawLabel = [](const engine::Rect& rect, const std::string& text, engine::GUIStyle& style,
                   float alpha) {
        // A copy, so that the shadow's black never reaches the caller's style; the alpha set
        // further down does stay in it.
        engine::GUIStyle shadow = style;
        shadow.normal.textColor = engine::Color{0, 0, 0, alpha};
        engine::Rect offset = rect;
        offset.x += 1;
        offset.y += 1;
        engine::GUI::Label(offset, text, shadow);
        style.normal.textColor.a = alpha;
        engine::GUI::Label(rect, text, style);
    };
    drawBox = [](const engine::Rect& rect, engine::Color color) {
        engine::GUIStyle style;
        style.normal.background = engine::Texture::White();
        // The GUI colour is shared by later drawing, so it is put back after the box.
        const engine::Color old = engine::GUI::color();
        engine::GUI::SetColor(color);
        engine::GUI::Box(rect, {}, style);
        engine::GUI::SetColor(old);
    };
}

namespace {
// Stands below the hook definitions because variables of one file are initialised in order.
const bool registered = [] {
    BattleSeams::Reset();
    return engine::StaticState::Register("BattleSeams", &BattleSeams::Reset);
}();
}  // namespace

}  // namespace zarnoth
