/*
 * Draws a battle unit's floating texts and life bar, flashes it when hit and manages its outlines.
 * Awake registers the view with the AnimalBody on the same object and OnDestroy withdraws it.
 * ShowText only queues a text, which OnGUI later draws and removes once its time is up. HitTaken
 * swaps the materials of the unit's renderers for one shared flash material, and Update puts them
 * back after the deadline.
 */
#include "battle/AnimalBodyView.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "battle/UnitServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace zarnoth {

DamageText::DamageText(std::string text_, engine::Color color, float duration, int font)
    : _time(engine::Time::time()),
      _duration(duration),
      text(std::move(text_)),
      _color(color),
      _font(font) {}

bool DamageText::GetIsTimeLargerThanDuration() const {
    return engine::Time::time() > _time + _duration;
}

// A fraction rather than a percentage: 0.5 seconds into a 2 second text gives 0.25. The duration
// must not be zero.
float DamageText::GetTimeDurationPercent() const {
    return (engine::Time::time() - _time) / _duration;
}

AnimalBodyView* AnimalBodyView::Of(const AnimalBody& unit) {
    return unit.GetComponent<AnimalBodyView>();
}

AnimalBody* AnimalBodyView::body() const {
    return GetComponent<AnimalBody>();
}

void AnimalBodyView::Awake() {
    if (AnimalBody* unit = body()) unit->SetLook(this);
}

// The flash ends first so that renderers outliving this component get their own materials back.
void AnimalBodyView::OnDestroy() {
    EndFlash();
    if (AnimalBody* unit = body()) unit->SetLook(nullptr);
}

// --- the flash of a blow ---

void AnimalBodyView::HitTaken(float strength) {
    if (!flash_) {
        flash_ = std::make_shared<engine::Material>();
        flash_->name = "hit_flash";
    }
    // Green and blue rise with the blow: strength 0.1 gives 0.75, and from 0.225 up the colour is
    // full white.
    const float w = std::clamp(0.55f + 2.0f * strength, 0.55f, 1.0f);
    flash_->SetColor(engine::Color{1, w, w, 1});
    // Materials are recorded only when no flash is running. A second blow during a flash would
    // otherwise save the flash material as the original; it just recolours the shared material and
    // extends the deadline.
    if (covered_.empty()) {
        for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
            Covered entry{renderer, renderer->sharedMaterials()};
            renderer->SetSharedMaterials(
                std::vector<std::shared_ptr<engine::Material>>(entry.materials.size(), flash_));
            covered_.push_back(std::move(entry));
        }
    }
    flashEnd_ = engine::Time::time() + kFlashSeconds;
}

// Renderers destroyed during the flash are skipped. With nothing covered this does nothing.
void AnimalBodyView::EndFlash() {
    for (Covered& entry : covered_)
        if (engine::MeshRenderer* renderer = entry.renderer.get())
            renderer->SetSharedMaterials(std::move(entry.materials));
    covered_.clear();
}

void AnimalBodyView::Update() {
    if (!covered_.empty() && engine::Time::time() >= flashEnd_) EndFlash();
}

// --- floating texts ---

void AnimalBodyView::ShowText(std::string text, engine::Color color, float seconds, int font) {
    damageTextList.emplace_back(std::move(text), color, seconds, font);
}

void AnimalBodyView::OnGUI() {
    UnitServices& services = UnitServices::Get();
    // Expired texts are not removed while paused or with the GUI off, as removal happens further
    // down.
    if (services.IsPaused() || !services.GuiEnabled() || damageTextList.empty()) return;
    const AnimalBody* unit = body();
    if (!unit) return;
    engine::Camera* camera = engine::Camera::main();
    const engine::Transform* anchor =
        unit->headPosition ? unit->headPosition.get() : unit->transform();
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::MiddleCenter;
    for (size_t i = 0; i < damageTextList.size(); ++i) {
        const DamageText& item = damageTextList[i];
        if (item.GetIsTimeLargerThanDuration()) {
            damageTextList.erase(damageTextList.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase invalidates `item` and shifts the later entries, so this pass stops here
            // and the remaining texts wait for the next call.
            return;
        }
        // Tested after expiry, so texts of a unit out of view still run out.
        if (!camera || !services.InFrontOfCamera(anchor->position())) continue;
        const float p = item.GetTimeDurationPercent();
        style.fontSize = item._font;
        style.normal.textColor = item._color;
        style.normal.textColor.a = 1 - p;
        // Halfway through its time (p = 0.5) a text floats 0.7 units above the anchor, at half
        // opacity.
        const engine::Vector3 world =
            anchor->position() + engine::Vector3::up() * 0.1f + engine::Vector3::up() * 1.2f * p;
        engine::Vector3 screen = camera->WorldToScreenPoint(world);
        // Screen points count y from the bottom, GUI rectangles from the top.
        screen.y = static_cast<float>(engine::Screen::height()) - screen.y;
        const engine::Rect rect{screen.x - 300, screen.y - 30, 600, 60 - 40 * p};
        services.DrawFloatingText(rect, item.text, style, 1 - p);
    }
}

// --- the life bar ---

void AnimalBodyView::DrawAnimalLifeBar(const engine::Rect& rect) {
    const AnimalBody* unit = body();
    if (!unit) return;
    UnitServices& services = UnitServices::Get();
    services.DrawBox(rect, engine::Color{0, 0, 0, 0.4f});
    if (unit->isAlive()) {
        // A 2 pixel border stays around the fill. At 50 percent life, a bar 104 wide gets a fill
        // of 50.
        const engine::Rect inner{rect.x + 2, rect.y + 2,
                                 (rect.width - 4) * static_cast<float>(unit->lifePerc()) / 100.0f,
                                 rect.height - 4};
        services.DrawBox(inner, unit->faction == factionType::enemy
                                    ? engine::Color{0.45f, 0, 0, 1}
                                    : engine::Color{0, 0.45f, 0.2f, 1});
    }
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.fontSize = 12;
    style.normal.textColor = engine::Color::white();
    services.DrawLabel(rect, std::to_string(unit->currentpartlife), style, 1);
}

// --- the outline ---

void AnimalBodyView::SideChanged() {
    UpdateSelectRole();
}

void AnimalBodyView::UpdateSelectRole() {
    const AnimalBody* unit = body();
    if (!unit) return;
    for (engine::Outline* outline : GetComponentsInChildren<engine::Outline>(true))
        outline->SetColorIndex(static_cast<int>(unit->faction));
}

// Showing twice adds no second outline to a renderer. New outlines get the side's colour from the
// closing UpdateSelectRole.
void AnimalBodyView::SetOutlineState(bool isShow) {
    if (isShow) {
        for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
            if (!renderer->GetComponent<engine::Outline>())
                renderer->gameObject()->AddComponent<engine::Outline>();
    } else {
        for (engine::Outline* outline : GetComponentsInChildren<engine::Outline>(true))
            engine::Destroy(outline);
    }
    UpdateSelectRole();
}

}  // namespace zarnoth
