/*
 * Turns what battle units ask for into calls on the game context, the player's seat and the
 * progress record. Units enter and leave one shared list through the register calls, while flags,
 * effects and camera tests are looked up afresh each time. Drawing goes through the context's
 * helpers, except for floating text, which paints its own rim.
 */
#include "context/ContextUnitServices.h"

#include <algorithm>

#include "army/ArmyLifeUI.h"
#include "camera/GameplayCamera.h"
#include "context/CTools.h"
#include "core/OverlayDrawing.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "input/Player.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

ContextUnitServices& ContextUnitServices::Instance() {
    // Shared by every run of the process: it holds nothing, each call finds the state of
    // the session running on its thread.
    static ContextUnitServices services;
    return services;
}

// Only the address is stored and duplicates are not checked, so a unit must be unregistered before
// it is destroyed.
void ContextUnitServices::RegisterAlive(AnimalBody& unit) {
    CTools::battle().aliveAnimals.push_back(&unit);
}

// Removes each entry holding this address, so a unit registered twice is gone after one call. A
// unit that is not listed changes nothing, and the order of the others is kept.
void ContextUnitServices::UnregisterAlive(AnimalBody& unit) {
    auto& list = CTools::battle().aliveAnimals;
    list.erase(std::remove(list.begin(), list.end(), &unit), list.end());
}

// This is the live list, not a copy: registering or unregistering a unit while looping over it can
// invalidate the loop's iterators.
const std::vector<AnimalBody*>& ContextUnitServices::AliveAnimals() const {
    return CTools::battle().aliveAnimals;
}

bool ContextUnitServices::IsPlayerUnit(const AnimalBody& unit) const {
    return Player::animalSelected() == &unit;
}

void ContextUnitServices::DamageFlash() {
    CTools::Damage();
}

void ContextUnitServices::Rumble(float seconds) {
    engine::Input::Rumble(1.0f, 0, seconds);
}

void ContextUnitServices::RefreshArmyLife() {
    ArmyLifeUI::DoInit();
}

// Without loaded game data the kill is not counted.
void ContextUnitServices::CountAllyKill() {
    if (PersistenData::records().gameData) PersistenData::records().gameData->AddKill();
}

// The cast yields null both for an empty seat and for a camera of another kind, so hits are passed
// on only while the battle camera is in the seat.
void ContextUnitServices::ReportHit(AnimalBody& victim, AnimalBody& attacker) {
    if (auto* camera = dynamic_cast<GameplayCamera*>(Player::seat().instance.get()))
        camera->OnUnitHit(victim, attacker);
}

// Searches the scene when no context is recorded. The find is not stored here, so the search
// repeats on later calls until the record is set; with no context at all the result is null.
const engine::Template* ContextUnitServices::HitEffect() const {
    const engine::Ref<CTools>& found = CTools::state()._instance;
    CTools* context = found ? found.get() : engine::FindObjectOfType<CTools>();
    return context ? context->hitEffect : nullptr;
}

const engine::Template* ContextUnitServices::BreathEffect() const {
    const engine::Ref<CTools>& found = CTools::state()._instance;
    CTools* context = found ? found.get() : engine::FindObjectOfType<CTools>();
    return context ? context->breathEffect : nullptr;
}

bool ContextUnitServices::AnimationsON() const {
    return CTools::state().animationsON;
}

bool ContextUnitServices::IsOnMenu() const {
    return CTools::state().isOnMenu;
}

bool ContextUnitServices::GuiEnabled() const {
    return CTools::guiEnabled();
}

bool ContextUnitServices::IsPaused() const {
    return CTools::state().isPaused;
}

bool ContextUnitServices::InFrontOfCamera(engine::Vector3 point) const {
    return CTools::InverseTransformPoint(point);
}

void ContextUnitServices::DrawLabel(const engine::Rect& rect, const std::string& text,
                                    engine::GUIStyle& style, float alpha) {
    DrawGUI(rect, text, style, alpha);
}

void ContextUnitServices::DrawBox(const engine::Rect& rect, engine::Color color) {
    SetBackgroundColor(rect, color);
}

// Here alpha fades only the rim; the text keeps the alpha of the style's own colour, so a caller
// fading a label must lower both. The eight rim copies come first so that the text lies on top.
void ContextUnitServices::DrawFloatingText(const engine::Rect& rect, const std::string& text,
                                           engine::GUIStyle& style, float alpha) {
    // A dark rim two pixels wide all round: the thin shadow of the other labels is lost
    // on sand and snow.
    const engine::Color textColor = style.normal.textColor;
    style.normal.textColor = engine::Color(0, 0, 0, 0.85f * alpha);
    static constexpr float kRim = 2;
    static constexpr float offsets[8][2] = {{-kRim, 0},    {kRim, 0},      {0, -kRim},
                                            {0, kRim},     {-kRim, -kRim}, {kRim, -kRim},
                                            {-kRim, kRim}, {kRim, kRim}};
    for (const auto& o : offsets)
        engine::GUI::Label(engine::Rect(rect.x + o[0], rect.y + o[1], rect.width, rect.height),
                           text, style);
    // Putting the colour back serves the final label and also leaves the caller's style as it was.
    style.normal.textColor = textColor;
    engine::GUI::Label(rect, text, style);
}

}  // namespace zarnoth
