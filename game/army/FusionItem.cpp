/*
 * Shows one owned species with its free copies as a list row and, on a press, loads it into one of
 * the machine's two slots. The camera view reported by the host decides which slot. The rows of a
 * session share one `pressable` flag: a press that is accepted clears it, and EnablePressing must
 * set it again before another row reacts. Rows come from a layout template and need
 * CreateFusionRow, then Setup.
 */
#include "army/FusionItem.h"

#include <map>
#include <string>

#include "army/MixMachine.h"
#include "battle/AnimalBody.h"
#include "catalogue/FusionRules.h"
#include "core/ContentPaths.h"
#include "core/LayoutTemplate.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

namespace {

// The component on the row's child at `index`, or null when either is missing; callers skip a
// missing part, so a row without icon or label still works.
template <class T>
T* ChildPart(const engine::Component& row, int index) {
    engine::Transform* t = row.transform()->GetChild(index);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

engine::Text* Label(const engine::Component& row) {
    return ChildPart<engine::Text>(row, 0);
}

engine::Image* Icon(const engine::Component& row) {
    return ChildPart<engine::Image>(row, 1);
}

}  // namespace

FusionPresses& FusionItem::presses() {
    return SessionPart<FusionPresses>();
}

bool FusionItem::Setup(AnimalBody* bodyTemplate, int n) {
    // Refused before anything is stored, so the row keeps its earlier species and count.
    if (n <= 0) return false;
    _animal = bodyTemplate;
    if (engine::Image* icon = Icon(*this); icon && bodyTemplate) {
        icon->sprite = SpeciesIcons::GetSprite(bodyTemplate->animal);
        icon->color = GetColorByMaterialType(bodyTemplate->animalType);
    }
    // Comes after `_animal` is set, because the label takes its species name from it.
    AddQuantity(n);
    return true;
}

void FusionItem::AddQuantity(int n) {
    if (n <= 0) return;
    // Adds to the count instead of replacing it: Setup with 2 and then AddQuantity(1) shows "[3]".
    qnt += n;
    if (engine::Text* text = Label(*this))
        text->SetText(Language::GetAnimalName(GetSpecies()) + " [" + std::to_string(qnt) + "]");
}

bool FusionItem::IsSpecies(animalName name) const {
    // A row without a species matches nothing, not even `unknown`.
    return _animal && GetSpecies() == name;
}

animalName FusionItem::GetSpecies() const {
    const AnimalBody* species = _animal.get();
    return species ? static_cast<animalName>(species->animal) : animalName::unknown;
}

void FusionItem::DisableItem() {
    if (auto* button = gameObject()->GetComponentInChildren<engine::Button>(true))
        button->SetInteractable(false);
    // Halves the current opacity, so a second call would fade the row further: 1, 0.5, 0.25.
    if (engine::Text* text = Label(*this)) text->color.a *= 0.5f;
    if (engine::Image* icon = Icon(*this)) icon->color.a *= 0.5f;
}

void FusionItem::pressButton() {
    FusionPresses& list = presses();
    if (!list.pressable) return;
    if (!host_) {
        // Logged once per row, however often it is pressed; the shared flag stays set, as nothing
        // was picked.
        if (!reportedNoHost_)
            engine::Log::Error(
                "FusionItem: the fusion list gave its rows no host; a picked species cannot "
                "go into the machine");
        reportedNoHost_ = true;
        return;
    }
    // Cleared before the machine and the host are called, so no other row can be picked while the
    // menu moves on.
    list.pressable = false;
    const AnimalBuyMixStateType view = host_->CurrentView();
    // In a view other than these two no slot is loaded, yet the host is still told of the pick.
    if (view == AnimalBuyMixStateType::mixMachine2)
        MixMachine::MixSecondAnimalBody(_animal.get());
    else if (view == AnimalBuyMixStateType::mixMachine1)
        MixMachine::MixFirstAnimalBody(_animal.get());
    host_->FusionItemPicked();
}

void FusionItem::EnablePressing() {
    presses().pressable = true;
}

// --- the layout ----------------------------------------------------------------------

std::filesystem::path FusionRowLayoutFile() {
    return ContentDir() / "ui" / "fusion-row.json";
}

void RegisterFusionRowUi() {
    engine::UiComponents::Register(
        "FusionItem", [](engine::GameObject& element, const std::map<std::string, std::string>&) {
            element.AddComponent<FusionItem>();
        });
    // The button covers the row; the row's component sits on its parent.
    engine::UiHandlers::Register("FusionItem.pressButton", [](const engine::UiEventArgs& args) {
        if (!args.sender) return;
        if (auto* row = args.sender->GetComponentInParent<FusionItem>()) row->pressButton();
    });
}

engine::GameObject* LoadFusionRowTemplate(engine::Transform* parent) {
    // The layout names the component and the handler, so both must be registered before it is
    // built.
    RegisterFusionRowUi();
    return LoadLayoutTemplate(FusionRowLayoutFile(), parent);
}

FusionItem* CreateFusionRow(const engine::GameObject& rowTemplate, engine::Transform* content,
                            FusionListHost* host) {
    return CreateRowFromTemplate<FusionItem>(rowTemplate, content, host, "fusion row");
}

}  // namespace zarnoth
