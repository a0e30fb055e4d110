/*
 * Drives one row of an animal list: a body and head pair with its name, icons, remaining count and
 * a background that shows whether one more would fit the weight limit. Setup fills the row, and
 * the weightUpdated event recolours it later. Presses go to the list's host, which opens or closes
 * the statistics panel, while a pick shared through the session remembers which row has it open.
 * The functions at the end register the component and its press handler by name, load the row
 * layout as a template and create rows from it.
 */
#include "army/AnimalScrollViewItem.h"

#include <map>
#include <string>

#include "army/ArmyWeight.h"
#include "army/WeightMeter.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/FusionRules.h"
#include "core/ContentPaths.h"
#include "core/LayoutTemplate.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

namespace {

constexpr engine::Color kTooHeavy{0.3f, 0, 0, 1};

// Null when the row has no child of that name or the child has no such component. Callers check
// for it, so a part the layout lacks is simply not filled in.
template <class T>
T* Part(const engine::Component& row, const char* name) {
    engine::Transform* t = row.transform()->Find(name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void SetShown(const engine::Component& row, const char* name, bool shown) {
    if (engine::Transform* t = row.transform()->Find(name)) t->gameObject()->SetActive(shown);
}

// The species' icon, tinted with the colour of its element.
void ShowIcon(const engine::Component& row, const char* name, int species) {
    auto* icon = Part<engine::Image>(row, name);
    if (!icon) return;
    icon->sprite = SpeciesIcons::GetSprite(species);
    // A species without a body unit gets the colour of MaterialType::none.
    const AnimalBody* speciesBody = SpeciesUnits::GetAnimalBody(species);
    icon->color =
        GetColorByMaterialType(speciesBody ? speciesBody->animalType : MaterialType::none);
}

}  // namespace

// One pick for the session, not one per row, so a pressed row can tell whether it or another row
// was pressed last.
AnimalListPick& AnimalScrollViewItem::pick() {
    return SessionPart<AnimalListPick>();
}

void AnimalScrollViewItem::Setup(AnimalBody* bodyTemplate, AnimalHead* headTemplate, int count,
                                 int id) {
    body = bodyTemplate;
    head = headTemplate;
    _count = count;
    itemId = id;
    // A missing template counts as species -1; if both are missing the two are equal and the row
    // is treated as pure.
    const int bodySpecies = bodyTemplate ? bodyTemplate->animal : -1;
    const int headSpecies = headTemplate ? headTemplate->animal : -1;
    if (auto* name = Part<engine::Text>(*this, "Name"))
        name->SetText(
            GetNewName(static_cast<animalName>(bodySpecies), static_cast<animalName>(headSpecies)));
    ShowCount();
    // A pair of one species shows the single generic icon; a mixed pair shows body, plus and head
    // instead. Both sets are switched every time, so a row can be set up again for another pair.
    const bool pure = bodySpecies == headSpecies;
    SetShown(*this, "bodyAnimal", !pure);
    SetShown(*this, "headAnimal", !pure);
    SetShown(*this, "plus", !pure);
    SetShown(*this, "generic", pure);
    if (pure) {
        ShowIcon(*this, "generic", headSpecies);
    } else {
        ShowIcon(*this, "bodyAnimal", bodySpecies);
        ShowIcon(*this, "headAnimal", headSpecies);
    }
    RefreshColour();
}

bool AnimalScrollViewItem::CanAdd() const {
    // Reaching the limit exactly is still allowed: with a maximum of 100 and an army of 90, a pair
    // of mass 10 fits and one of 11 does not.
    return WeightMeter::maxWeight >= GetAllWeight() + SpeciesUnits::GetMass(body.get(), head.get());
}

void AnimalScrollViewItem::RefreshColour() {
    if (auto* background = GetComponent<engine::Image>())
        background->color = CanAdd() ? engine::Color::white() : kTooHeavy;
}

bool AnimalScrollViewItem::Matches(const AnimalBody* bodyTemplate,
                                   const AnimalHead* headTemplate) const {
    // Compares species rather than pointers, so different units of the same pair match. If any of
    // the four is missing the answer is false.
    const AnimalBody* own = body.get();
    const AnimalHead* ownHead = head.get();
    return own && ownHead && bodyTemplate && headTemplate && own->animal == bodyTemplate->animal &&
           ownHead->animal == headTemplate->animal;
}

bool AnimalScrollViewItem::TakeOne() {
    _count -= 1;
    ShowCount();
    // True tells the caller that no copy is left: going from 2 to 1 gives false, from 1 to 0 true.
    // The row does not remove itself.
    return _count <= 0;
}

bool AnimalScrollViewItem::ReturnOne() {
    _count += 1;
    ShowCount();
    return true;
}

void AnimalScrollViewItem::AddCount(int n) {
    _count += n;
}

void AnimalScrollViewItem::ShowCount() {
    if (auto* qnt = Part<engine::Text>(*this, "qnt")) qnt->SetText(std::to_string(_count));
}

void AnimalScrollViewItem::pressButton() {
    // Without a host the press does nothing, and the error is logged once per row instead of at
    // every press.
    if (!host_) {
        if (!reportedNoHost_)
            engine::Log::Error(
                "AnimalScrollViewItem: the list gave its rows no host; the statistics panel "
                "cannot open");
        reportedNoHost_ = true;
        return;
    }
    AnimalListPick& open = pick();
    // A press on the row that is already open closes the panel. A press on another row opens that
    // one directly, with no CloseStatistics call in between.
    if (open.lastHitted != this) {
        host_->OpenStatistics(body ? body->animal : -1, head ? head->animal : -1, *this);
        // Set after the host call, so the pick is not yet this row when OpenStatistics begins.
        open.lastHitted = this;
        open.lastHittedID = itemId;
    } else {
        host_->CloseStatistics();
        open.lastHitted = nullptr;
        open.lastHittedID = -1;
    }
}

void AnimalScrollViewItem::Start() {
    // The callback holds a bare pointer to this row, so the subscription must not outlive it;
    // OnDestroy ends it.
    weightUpdated_ =
        EventManager::Listen(&EventManager::weightUpdated, [this] { RefreshColour(); });
}

void AnimalScrollViewItem::OnDestroy() {
    weightUpdated_.Reset();
}

// --- the layout ----------------------------------------------------------------------

std::filesystem::path AnimalRowLayoutFile() {
    return ContentDir() / "ui" / "animal-row.json";
}

void RegisterAnimalRowUi() {
    // Both registered names are plain strings that a layout has to spell in exactly the same way.
    engine::UiComponents::Register(
        "AnimalScrollViewItem",
        [](engine::GameObject& element, const std::map<std::string, std::string>&) {
            element.AddComponent<AnimalScrollViewItem>();
        });
    engine::UiHandlers::Register(
        "AnimalScrollViewItem.pressButton", [](const engine::UiEventArgs& args) {
            // A press without a sender, or from an element that carries no row component, is
            // ignored.
            if (!args.sender) return;
            if (auto* row = args.sender->GetComponent<AnimalScrollViewItem>()) row->pressButton();
        });
}

engine::GameObject* LoadAnimalRowTemplate(engine::Transform* parent) {
    // Registered before loading, so that the component and handler names are known when the layout
    // is read.
    RegisterAnimalRowUi();
    return LoadLayoutTemplate(AnimalRowLayoutFile(), parent);
}

AnimalScrollViewItem* CreateAnimalRow(const engine::GameObject& rowTemplate,
                                      engine::Transform* content, AnimalListHost* host) {
    return CreateRowFromTemplate<AnimalScrollViewItem>(rowTemplate, content, host, "animal row");
}

}  // namespace zarnoth
