/*
 * Runs the edit-army screen, where owned animals move between a scrolling list and the garage and
 * a panel shows their statistics. The list is built from the owned animals that still have free
 * copies, while BattleRun's deployedAnimals records the placed ones. Placing takes a copy from the
 * list, a confirmed removal gives it back, and both raise weightUpdated shortly afterwards. Most
 * movements are coroutines, so the state shared between them matters: menuBusy turns away input
 * during transitions, and pointers kept across a wait are held as Refs.
 */
#include "menu/EditArmyPage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "army/AnimalPlacer.h"
#include "army/AnimalPlacerGarage.h"
#include "army/ArmyWeight.h"
#include "army/WeightMeter.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/BattleRun.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesTable.h"
#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "host/Advertisment.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// Indices of the edit-army controls under the list's parent.
constexpr int kBackControl = 0;
// These are child positions in the layout, so reordering the siblings there makes the code move
// the wrong control.
constexpr int kUndeployWindow = 1;
constexpr int kFormationDropdown = 3;
constexpr int kTitleControl = 4;
constexpr int kHintControl = 5;

// The rows' pitch and the room above the first one.
constexpr float kRowPitch = 65;
// Row n rests at y = -65n - 40, so the first three rows sit at -40, -105 and -170.
constexpr float kRowTop = 40;
// Where rows come in from and go out to.
constexpr float kRowOutX = 110;

// The statistics panel: off screen at rest, and its two shown places.
constexpr engine::Vector2 kStatisticsRest{120, -130};
// Both shown places have the y of the resting place, so the panel slides in sideways.
constexpr engine::Vector2 kStatisticsPlace{-225, -130};
constexpr engine::Vector2 kStatisticsGain{-120, -130};

constexpr engine::Vector2 kUndeployRest{0, -65};
constexpr engine::Vector2 kUndeployShown{0, 80};

// Accepts a null element and one without a label, so callers can pass on a lookup result
// unchecked.
void SetText(engine::GameObject* element, const std::string& text) {
    if (auto* label = element ? element->GetComponent<engine::Text>() : nullptr)
        label->SetText(text);
}

const std::string& TooHeavy() {
    return Language::armyTooHeavy();
}

}  // namespace

// --- the list --------------------------------------------------------------------------------

engine::Transform* EditArmyPage::RowContainer() const {
    // The rows hang two levels down: the scroll view's first child is the viewport, and the
    // viewport's first child is the content. The result is null when a level is missing.
    engine::Transform* list = scrollView ? scrollView->transform() : nullptr;
    if (!list || list->childCount() == 0) return nullptr;
    engine::Transform* viewport = list->GetChild(0);
    return viewport->childCount() > 0 ? viewport->GetChild(0) : nullptr;
}

// Collects the rows in display order. The pointers hold only for the moment, so a routine that
// waits must wrap them in Refs first.
std::vector<AnimalScrollViewItem*> EditArmyPage::Rows() const {
    std::vector<AnimalScrollViewItem*> rows;
    engine::Transform* container = RowContainer();
    if (!container) return rows;
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject* child = container->GetChild(i)->gameObject();
        // Children that are no longer alive do not count as rows, even though the container still
        // lists them.
        if (!child->alive()) continue;
        if (auto* row = child->GetComponent<AnimalScrollViewItem>()) rows.push_back(row);
    }
    return rows;
}

void EditArmyPage::SetContainerHeight(int rows) {
    // Three rows need 65 * 3 + 40 = 235 units of height.
    if (engine::RectTransform* content =
            RectOf(RowContainer() ? RowContainer()->gameObject() : nullptr))
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                           kRowPitch * static_cast<float>(rows) + kRowTop);
}

engine::GameObject* EditArmyPage::InventoryControl(int index) const {
    engine::Transform* parent = scrollView ? scrollView->transform()->parent() : nullptr;
    // Only the upper bound is tested, so the index must not be negative.
    if (!parent || index >= parent->childCount()) return nullptr;
    return parent->GetChild(index)->gameObject();
}

// Moves a control along one axis and keeps its current position on the other. It begins at `from`,
// wherever the control is at that moment.
void EditArmyPage::SlideControl(int index, bool horizontal, float from, float to, float seconds) {
    engine::RectTransform* rect = RectOf(InventoryControl(index));
    if (!rect) return;
    const engine::Vector2 at = rect->anchoredPosition();
    StartSlide(rect, horizontal ? engine::Vector2{from, at.y} : engine::Vector2{at.x, from},
               horizontal ? engine::Vector2{to, at.y} : engine::Vector2{at.x, to}, seconds);
}

// --- opening and closing ------------------------------------------------------------------------

void EditArmyPage::OpenEditArmyMenu() {
    // A tap during a transition is dropped. The flag itself is set by the routine started below.
    if (state().menuBusy) return;
    engine::Log::Debug("Host: an ad would show here");
    AndroidTool::single().Ad2Func();
    StartCoroutine(OpenEditArmyRoutine());
}

engine::Routine EditArmyPage::OpenEditArmyRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    // The previous menu has to finish closing before this panel is activated.
    co_await CloseCurrentMenu();
    engine::GameObject* panel = Panel("inventoryAnimals");
    if (!panel || !scrollView || !RowContainer()) {
        engine::Log::Error("The menu has no edit-army panel with its list");
        // The lock is released on this failure path too, otherwise the other menus would stay
        // blocked.
        state().menuBusy = false;
        co_return;
    }
    panel->SetActive(true);
    state()._menuGUIType = menuGUIType::editArmyMenu;
    AnimalPlacerGarage::ResetGarageUnits();
    ResetStatisticsPanel();

    if (engine::GameObject* window = InventoryControl(kUndeployWindow)) {
        // The window is put back at its resting place before it is hidden, because
        // OpenUndeployWindow gives its slide no starting point.
        if (engine::RectTransform* rect = RectOf(window)) rect->SetAnchoredPosition(kUndeployRest);
        window->SetActive(false);
    }
    // The list is rebuilt on each visit, so the rows of the last one go. Rows returns a separate
    // vector, which makes destroying them during the loop harmless to the iteration.
    for (AnimalScrollViewItem* row : Rows()) engine::Destroy(row->gameObject());

    engine::GameObject* dropdownObject = InventoryControl(kFormationDropdown);
    if (auto* dropdown =
            dropdownObject ? dropdownObject->GetComponent<engine::Dropdown>() : nullptr) {
        // The formation the army stands in, as the player lined it up.
        std::vector<engine::Vector3> places;
        for (const DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
            places.push_back(info._resetPosition);
        const ArmyPlaceType deployment = AnimalPlacer::FormationOf(places);
        // Option i stands for formation value i, and UpdateAutoFormation casts the option back the
        // same way, so the two orders must agree.
        for (std::size_t i = 0; i < dropdown->options.size(); ++i)
            dropdown->options[i].text = Language::GetFormationName(static_cast<ArmyPlaceType>(i));
        // Set without notifying, so that showing the current formation does not count as choosing
        // one.
        dropdown->SetValueWithoutNotify(static_cast<int>(deployment));
        dropdown->RefreshShownValue();
    }

    SlideControl(kFormationDropdown, true, -90, 100, 0.25f);
    SlideControl(kTitleControl, false, 45, -35, 0.25f);
    SlideControl(kHintControl, false, -20, 15, 0.25f);
    SlideControl(kBackControl, true, -70, 70, 0.25f);
    Select(InventoryControl(kBackControl));
    co_await DoElementMove(RectOf(scrollView.get()), {-40, 0}, {scrollViewFinalPos, 0}, 0.15f);

    // Filling the list takes many frames, so the container is held as a Ref and looked up again
    // for each row.
    const engine::Ref<engine::Transform> rowContainer(RowContainer());
    int rows = 0;
    const std::vector<AnimalInfoData>& owned = PersistenData::records().myAnimals;
    for (std::size_t entry = 0; entry < owned.size(); ++entry) {
        const Animal pair = owned[entry]._animal;
        const int free = AnimalPlacer::GetAvailableCount(pair.bodyID, pair.headID);
        engine::Transform* container = rowContainer.untilFreed();
        // An animal whose copies are all deployed gets no row.
        if (free < 1 || !animalScrollViewItem || !container) continue;
        AnimalScrollViewItem* row = CreateAnimalRow(*animalScrollViewItem, container, this);
        if (!row) break;
        // The row remembers the index in the owned list, not its place on screen. If entry 0 has
        // no free copy and entry 1 has two, the first row carries entry 1.
        row->Setup(SpeciesUnits::GetAnimalBody(pair.bodyID),
                   SpeciesUnits::GetAnimalHead(pair.headID), free, static_cast<int>(entry));
        // The height grows with the list, and `rows` is still the number before this one, hence
        // the + 1.
        SetContainerHeight(rows + 1);
        const float y = -kRowPitch * static_cast<float>(rows) - kRowTop;
        StartSlide(RectOf(row->gameObject()), {kRowOutX, y}, {0, y}, 0.2f);
        ++rows;
        co_await engine::WaitForSeconds{0.1f};
        // The player may leave while the list fills.
        if (state()._menuGUIType != menuGUIType::editArmyMenu) co_return;
    }
    // Raised once the list is complete, and before the lock is released.
    EventManager::Raise(&EventManager::weightUpdated);
    state().menuBusy = false;
}

// Stores the army, slides the controls out and hides the panels at the end.
engine::Routine EditArmyPage::CloseEditArmyRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    CloseStatisticsPanel(true);
    AnimalPlacerGarage::SaveGarageArmy();
    SlideControl(kFormationDropdown, true, 100, -90, 0.25f);
    SlideControl(kTitleControl, false, -35, 35, 0.25f);
    SlideControl(kHintControl, false, 15, -20, 0.25f);
    // No starting point is given here, so the back control and the rows leave from wherever they
    // are, even in the middle of a slide.
    if (engine::RectTransform* back = RectOf(InventoryControl(kBackControl)))
        StartSlide(back, {-70, back->anchoredPosition().y}, 0.2f);
    for (AnimalScrollViewItem* row : Rows())
        if (engine::RectTransform* rect = RectOf(row->gameObject()))
            StartSlide(rect, {kRowOutX, rect->anchoredPosition().y}, 0.2f);
    // This is the one move that is awaited. At 0.25 s it lasts as long as the longest slide
    // started above, so the panels are hidden after the others have had their time.
    co_await DoElementMove(RectOf(scrollView.get()), {-40, 0}, 0.25f);
    HideAllPanels();
}

void EditArmyPage::CheckArmyAndOpenMainMenu() {
    // An army of exactly the maximum weight may leave; a heavier one stays on the page and gets
    // the message.
    if (WeightMeter::maxWeight >= GetAllWeight()) {
        OpenMainMenu();
        return;
    }
    AddMessColor(TooHeavy(), engine::Color::red());
}

// --- placing and removing ----------------------------------------------------------------------

void EditArmyPage::PlaceSelectedAnimal() {
    if (state().menuBusy) return;
    ContextServices::Get().PlayOneShotforward();
    // The pick is the row last chosen. Closing the statistics panel clears it, after which this
    // method does nothing until another row is picked.
    AnimalScrollViewItem* row = AnimalScrollViewItem::pick().lastHitted.get();
    if (!row || !row->body || !row->head) return;
    if (!row->CanAdd()) {
        AddMessColor(TooHeavy(), engine::Color::red());
        return;
    }
    // The species are copied out as numbers because taking the last copy destroys the row.
    const int body = row->body->animal;
    const int head = row->head->animal;
    const engine::Vector3 position = AnimalPlacerGarage::GetRandomPosInLimit();
    // A null result means that nothing was deployed, and the list then keeps its copy.
    if (AnimalBody* unit = AnimalPlacerGarage::DeployGarageAnimal(body, head, position)) {
        unit->transform()->SetPosition(position);
        TakeAnimalFromList(body, head);
    }
    StartCoroutine(RaiseWeightUpdatedLater());
}

engine::Routine EditArmyPage::RaiseWeightUpdatedLater() {
    co_await engine::WaitForSeconds{0.2f};
    EventManager::Raise(&EventManager::weightUpdated);
}

void EditArmyPage::TakeAnimalFromList(int body, int head) {
    if (state().menuBusy) return;
    StartCoroutine(TakeAnimalFromListRoutine(body, head, true));
}

// Takes one copy of the pair off its row and removes the row when it is spent. With `lock` it
// waits for menuBusy to clear and then holds it until the end; a caller that holds the flag while
// awaiting this must pass false, or the wait would never end.
engine::Routine EditArmyPage::TakeAnimalFromListRoutine(int body, int head, bool lock) {
    if (lock) {
        while (state().menuBusy) co_await engine::WaitForFixedUpdate{};
        state().menuBusy = true;
    }
    // Taken as Refs before the slide, since the rows below are still needed after the wait.
    std::vector<engine::Ref<AnimalScrollViewItem>> rows;
    for (AnimalScrollViewItem* listed : Rows()) rows.emplace_back(listed);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AnimalScrollViewItem* row = rows[i].untilFreed();
        if (!row->Matches(SpeciesUnits::GetAnimalBody(body), SpeciesUnits::GetAnimalHead(head)))
            continue;
        // False means the row stays in the list, so there is nothing to slide out.
        if (!row->TakeOne()) break;
        engine::Ref<AnimalScrollViewItem> gone(row);
        if (engine::RectTransform* rect = RectOf(row->gameObject()))
            co_await DoElementMove(rect, {kRowOutX, rect->anchoredPosition().y}, 0.25f);
        // The row is tested again because it may have been freed during the slide.
        if (gone) engine::Destroy(gone->gameObject());
        // The snapshot still contains the row that left, hence the - 1.
        SetContainerHeight(static_cast<int>(rows.size()) - 1);
        CloseStatisticsPanel(true);
        // The rows below close the gap by moving up one pitch, for example from -170 to -105.
        // Those above stay where they are.
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (engine::RectTransform* rect =
                    rows[j].untilFreed() ? RectOf(rows[j].untilFreed()->gameObject()) : nullptr)
                StartSlide(rect, rect->anchoredPosition() + engine::Vector2{0, kRowPitch}, 0.25f);
        break;
    }
    if (lock) state().menuBusy = false;
}

// Gives one copy back to the list: a row that already shows the pair takes it, otherwise a new row
// is added at the end.
engine::Routine EditArmyPage::ReturnAnimalToList(int body, int head) {
    AnimalBody* bodyTemplate = SpeciesUnits::GetAnimalBody(body);
    AnimalHead* headTemplate = SpeciesUnits::GetAnimalHead(head);
    for (AnimalScrollViewItem* row : Rows())
        if (row->Matches(bodyTemplate, headTemplate)) {
            row->ReturnOne();
            co_return;
        }
    engine::Transform* container = RowContainer();
    if (!container || !animalScrollViewItem) co_return;
    // Finds the pair's index in the owned list for Setup, and stays 0 when the pair is not in it.
    int entry = 0;
    const auto& owned = PersistenData::records().myAnimals;
    const auto it = std::find_if(owned.begin(), owned.end(), [&](const AnimalInfoData& a) {
        return a._animal.bodyID == body && a._animal.headID == head;
    });
    if (it != owned.end()) entry = static_cast<int>(it - owned.begin());
    AnimalScrollViewItem* row = CreateAnimalRow(*animalScrollViewItem, container, this);
    if (!row) co_return;
    row->Setup(bodyTemplate, headTemplate, 1, entry);
    // Counted after the new row has been created, so the row itself is included.
    const int rows = static_cast<int>(Rows().size());
    SetContainerHeight(rows);
    // The same place as -65n - 40 with n = rows - 1: for the third row, 25 - 195 = -170.
    const float y = 25 - kRowPitch * static_cast<float>(rows);
    StartSlide(RectOf(row->gameObject()), {kRowOutX, y}, {0, y}, 0.2f);
    co_await engine::WaitForSeconds{0.1f};
}

void EditArmyPage::OpenUndeployWindow(AnimalBody& unit) {
    // ConfirmRemove reads the unit from here, so it must be set before the player can answer.
    state().currentAnimalBody = &unit;
    ContextServices::Get().PlayOneShotforward();
    // Passes false because the undeploy window is about to open and must not be sent away.
    CloseStatisticsPanel(false);
    engine::GameObject* window = InventoryControl(kUndeployWindow);
    if (!window) {
        engine::Log::Error("A unit was picked for removal, but the menu has no undeploy window");
        return;
    }
    window->SetActive(true);
    StartSlide(RectOf(window), kUndeployShown, 0.25f);
    // Stays empty when the unit has no entry among the deployed animals.
    std::string name;
    for (const DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
        if (info._deployedAnimal.get() == &unit)
            name = GetNewName(static_cast<animalName>(info._bodyID),
                              static_cast<animalName>(info._headID));
    if (engine::Transform* text = window->transform()->Find("text"))
        SetText(text->gameObject(), Language::GetRemoveFromArmyString(name));
    if (engine::Transform* yes = window->transform()->Find("yes")) Select(yes->gameObject());
}

void EditArmyPage::CloseUndeployWindow() {
    StartCoroutine(CloseUndeployWindowRoutine());
}

engine::Routine EditArmyPage::CloseUndeployWindowRoutine() {
    engine::Ref<engine::GameObject> window(InventoryControl(kUndeployWindow));
    // Callers close the window without checking first, so one that is missing or already hidden
    // ends the routine here.
    if (!window || !window->activeSelf()) co_return;
    co_await DoElementMove(RectOf(window.get()), kUndeployRest, 0.25f);
    if (window) window->SetActive(false);
}

void EditArmyPage::ConfirmRemove() {
    if (state().menuBusy) return;
    ContextServices::Get().PlayOneShotforward();
    AnimalBody* unit = state().currentAnimalBody.get();
    if (!unit) return;
    // The species come from the deployment entry, so it is read before RemoveGarageUnit takes the
    // unit away.
    for (const DeployedAnimalInfo& info : BattleRun::current().deployedAnimals)
        if (info._deployedAnimal.get() == unit) {
            StartCoroutine(ReturnAnimalToList(info._bodyID, info._headID));
            break;
        }
    AnimalPlacerGarage::RemoveGarageUnit(unit);
    CloseUndeployWindow();
    StartCoroutine(RaiseWeightUpdatedLater());
}

void EditArmyPage::UpdateAutoFormation(int value) {
    // The custom formation means the units stay where the player put them.
    if (value <= static_cast<int>(ArmyPlaceType::custom)) return;
    auto& deployed = BattleRun::current().deployedAnimals;
    const int n = static_cast<int>(deployed.size());
    engine::Transform* frame = AnimalPlacerGarage::garage()._transform.get();
    for (int i = 0; i < n; ++i) {
        // Each unit gets slot i of n in list order, so the shape depends on the size of the army.
        const engine::Vector3 local =
            AnimalPlacer::GetFormationPosition(static_cast<ArmyPlaceType>(value), i, n);
        // The entry keeps the position in the garage's local space, which is also what the
        // formation is recognised from when the page opens. The unit itself needs the world
        // position; without a garage frame the local one is used directly.
        deployed[i]._resetPosition = local;
        if (AnimalBody* unit = deployed[i]._deployedAnimal.get())
            unit->transform()->SetPosition(frame ? frame->TransformPoint(local) : local);
    }
    if (value > static_cast<int>(ArmyPlaceType::circle))
        Advertisment::ShowInsertAdWhileEditArmyClicked();
}

// --- the garage under the menu camera ---------------------------------------------------------

engine::Vector3 EditArmyPage::CaculateDeployedAnimalPos(engine::Vector3 worldPoint) const {
    return AnimalPlacerGarage::CaculateDeployedAnimalPos(worldPoint);
}

// --- the statistics panel ----------------------------------------------------------------------

void EditArmyPage::ResetStatisticsPanel() {
    // Puts the panel away at once, whereas CloseStatisticsPanel slides it out.
    statisticsOpen = false;
    if (engine::RectTransform* rect = RectOf(Panel("statistics")))
        rect->SetAnchoredPosition(kStatisticsRest);
}

void EditArmyPage::OpenStatisticsPanel(OprationAnimalState mode) {
    statisticsOpen = true;
    ContextServices::Get().PlayOneShotforward();
    // The statistics panel and the undeploy window take turns: opening one closes the other.
    CloseUndeployWindow();
    engine::GameObject* panel = Panel("statistics");
    if (!panel) return;
    panel->SetActive(true);
    StartSlide(RectOf(panel), kStatisticsRest,
               mode == OprationAnimalState::gainAnimal ? kStatisticsGain : kStatisticsPlace, 0.25f);
    Select(Panel(mode == OprationAnimalState::gainAnimal ? "statistics/add2" : "statistics/add1"));
}

void EditArmyPage::CloseStatisticsPanel(bool closeUndeploy) {
    if (engine::RectTransform* rect = RectOf(Panel("statistics")))
        StartSlide(rect, kStatisticsRest, 0.25f);
    if (closeUndeploy) CloseUndeployWindow();
    statisticsOpen = false;
    // Clearing the pick keeps a later press on the place button from using a row the player no
    // longer sees selected.
    AnimalScrollViewItem::pick() = {};
}

void EditArmyPage::ShowAnimalStatistics(AnimalBody* body, AnimalHead* head,
                                        OprationAnimalState mode) {
    if (!body || !head) return;
    // Only a closed panel slides in; when it is already open, just the contents change.
    if (!statisticsOpen) OpenStatisticsPanel(mode);
    const int bodySpecies = body->animal;
    const int headSpecies = head->animal;
    auto part = [this](const char* path) { return Panel(std::string("statistics/") + path); };
    SetText(part("name"),
            GetNewName(static_cast<animalName>(bodySpecies), static_cast<animalName>(headSpecies)));
    SetText(part("life"),
            Language::life() + ": " + std::to_string(SpeciesUnits::GetPartLife(body, head)));
    // The element shown comes from the body alone, while life, weight and attack values also take
    // the head into account.
    const MaterialType element = body->GetAnimalType();
    if (engine::GameObject* power = part("power")) {
        SetText(power, Language::typeText() + ": " + Language::GetNameBymaterialType(element));
        // The element's colour, lifted so that the dark ones read on the panel.
        if (auto* text = power->GetComponent<engine::Text>())
            text->color =
                engine::Color::Lerp(GetColorByMaterialType(element), engine::Color::white(), 0.35f);
    }
    if (engine::GameObject* weak = part("weak_image"))
        if (auto* image = weak->GetComponent<engine::Image>()) {
            // An element without a sprite clears the image, so the previous animal's icon does not
            // remain.
            const auto sprite = GetMaterialTypeSprite(element);
            image->sprite = sprite ? engine::SpriteRegistry::Find(*sprite) : nullptr;
        }
    SetText(part("weight"),
            Language::weight() + ": " + std::to_string(SpeciesUnits::GetMass(body, head)) + " kg");
    const powerData power = body->GetpowerData(head);
    const struct {
        const char* group;
        const std::string& text;
        int value;
    } groups[] = {{"fire", Language::attackAgainstFire(), power.fire},
                  {"air", Language::attackAgainstAir(), power.air},
                  {"water", Language::attackAgainstWater(), power.water},
                  {"rock", Language::attackAgainstRock(), power.rock}};
    for (const auto& g : groups) {
        engine::GameObject* group = part(g.group);
        if (!group) continue;
        if (engine::Transform* text = group->transform()->Find("text"))
            SetText(text->gameObject(), g.text);
        // A value of 35 fills the bar, so 7 gives 0.2. The animation starts from the present fill
        // and runs on from the animal shown before.
        if (engine::Transform* fill = group->transform()->Find("fill"))
            if (auto* image = fill->gameObject()->GetComponent<engine::Image>())
                StartCoroutine(AnimateFill(image, image->fillAmount(),
                                           static_cast<float>(g.value) / 35.0f, 10));
    }
    // The price is ten times the rarity: a rarity of 3 shows "[+30 SP]".
    if (engine::GameObject* sell = part("sell"); sell && sell->transform()->childCount() > 0)
        SetText(sell->transform()->GetChild(0)->gameObject(),
                Language::sellText() + "\n[+" +
                    std::to_string(10 * SpeciesTable::Getrarity(bodySpecies, headSpecies)) +
                    " SP]");
    const bool gain = mode == OprationAnimalState::gainAnimal;
    if (engine::GameObject* add1 = part("add1")) add1->SetActive(!gain);
    if (engine::GameObject* add2 = part("add2")) add2->SetActive(gain);
    // Recorded on each display, so the pair marked for selling is the one on the panel.
    state().animalToSellBody = bodySpecies;
    state().animalToSellHead = headSpecies;
}

// Moves the fill in equal steps, with both ends included. From 0.2 to 0.6 in 10 steps it sets 11
// values, with 0.4 at i = 5 and exactly 0.6 at the last. With 0 steps it goes straight to `to`.
engine::Routine EditArmyPage::AnimateFill(engine::Image* image, float from, float to, int steps) {
    engine::Ref<engine::Image> target(image);
    for (int i = 0; i <= steps; ++i) {
        // Tested on each pass, as the image may be freed during the wait.
        if (!target) co_return;
        const float t =
            steps > 0 ? std::clamp(static_cast<float>(i) / static_cast<float>(steps), 0.0f, 1.0f)
                      : 1.0f;
        target->SetFillAmount(from + (to - from) * t);
        co_await engine::WaitForSeconds{0.01f};
    }
    co_await engine::WaitForSeconds{0.1f};
}

void EditArmyPage::OpenStatistics(int body, int head, AnimalScrollViewItem&) {
    ShowAnimalStatistics(SpeciesUnits::GetAnimalBody(body), SpeciesUnits::GetAnimalHead(head),
                         OprationAnimalState::placeAnimal);
}

void EditArmyPage::CloseStatistics() {
    // Leaves the undeploy window as it is.
    CloseStatisticsPanel(false);
}

}  // namespace zarnoth
