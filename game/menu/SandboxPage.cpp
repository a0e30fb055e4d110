/*
 * Drives the sandbox page: its entry and exit slides, the row of saved levels, and the play, edit
 * and delete actions on the selected one. The selection is shared through
 * SandboxLevel::selectedLevel, and the actions must read it before they clear it.
 * RefreshSandboxList rebuilds the row from the stored levels and gives each entry this page as its
 * host. Deleting takes two calls, the question and the confirmation, with the selection kept in
 * between.
 */
#include "menu/SandboxPage.h"

#include <string>
#include <vector>

#include "army/ContentExpander.h"
#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "localisation/Language.h"
#include "modes/CustomLevelMaker.h"
#include "modes/SandboxLevel.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// Where the delete question rests, and where it is asked.
constexpr engine::Vector2 kConfirmDeleteRest{0, -65};
constexpr engine::Vector2 kConfirmDeleteShown{0, 80};
// The level maker's slide in from below.
constexpr engine::Vector2 kMakerHidden{0, -350};
constexpr engine::Vector2 kMakerShown{0, 0};
// Entry i of the row stands at (kFirstEntryX + kEntryPitch * i, 0).
constexpr float kFirstEntryX = 120;
// Entry 0 stands at x = 120 and entry 2 at 120 + 200 * 2 = 520.
constexpr float kEntryPitch = 200;

// An entry's name in the row, for scripts and tests: its level's name.
std::string EntryName(const std::string& levelName) {
    // A slash separates the names in paths such as "Sandbox/play", so a level called "a/b" gets
    // the object name "a_b". Only this copy changes, not the level's own name, and two levels may
    // end up with the same object name.
    std::string name = levelName;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

// A missing element, or one without a Button, is passed over quietly.
void SandboxPage::SetInteractable(std::string_view path, bool on) const {
    engine::GameObject* go = Panel(path);
    if (auto* button = go ? go->GetComponent<engine::Button>() : nullptr)
        button->SetInteractable(on);
}

void SandboxPage::SlideTo(std::string_view path, engine::Vector2 from, engine::Vector2 to,
                          float seconds) {
    StartSlide(RectOf(Panel(path)), from, to, seconds);
}

// Goes by position and not by name: the first child of Scroll is taken as the viewport and the
// viewport's first child as the content. Putting another child first in the layout would send the
// entries to the wrong place.
engine::Transform* SandboxPage::SandboxRowContainer() const {
    engine::GameObject* scroll = Panel("Sandbox/Scroll");
    if (!scroll || scroll->transform()->childCount() == 0) return nullptr;
    engine::Transform* viewport = scroll->transform()->GetChild(0);
    return viewport->childCount() > 0 ? viewport->GetChild(0) : nullptr;
}

void SandboxPage::OpenSBMenu() {
    // A press while a menu is still moving is dropped, not kept for later.
    if (state().menuBusy) return;
    StartCoroutine(OpenSBMenuRoutine());
}

engine::Routine SandboxPage::OpenSBMenuRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    co_await CloseCurrentMenu();
    engine::GameObject* panel = Panel("Sandbox");
    if (!panel) {
        engine::Log::Error("The menu has no \"Sandbox\" panel");
        state().menuBusy = false;
        co_return;
    }
    panel->SetActive(true);
    state()._menuGUIType = menuGUIType::sandboxMenu;
    // The panel comes back with its children as they were left, so windows still open from the
    // last visit are closed here.
    CloseCustomLevelWindow();
    sharedLevels_.Close();
    // Offline the sandbox is as it always was: the way to the shared levels only with a service.
    if (engine::GameObject* shared = Panel("Sandbox/shared"))
        shared->SetActive(SharedLevelsPage::Available());
    // No level is chosen yet, so the buttons that act on one start disabled. RefreshSandboxList
    // disables them too, but not when it returns early for want of a row.
    SetInteractable("Sandbox/play", false);
    SetInteractable("Sandbox/edit", false);
    SetInteractable("Sandbox/delete", false);
    engine::GameObject* back = Panel("Sandbox/back");
    Select(back);
    RefreshSandboxList();
    if (engine::RectTransform* title = RectOf(Panel("Sandbox/title"))) {
        const float x = title->anchoredPosition().x;
        StartSlide(title, {x, 30}, {x, -30}, 0.25f);
    }
    // Starts from the current screen width and not a fixed number, so the distance follows the
    // size of the window.
    SlideX("Sandbox/Scroll", static_cast<float>(engine::Screen::width()), 0, 0.5f);
    SlideTo("Sandbox/play", {-250, 30}, {-50, -110}, 0.25f);
    SlideTo("Sandbox/edit", {250, 30}, {50, -110}, 0.25f);
    SlideX("Sandbox/add", -500, -150, 0.25f);
    SlideX("Sandbox/delete", 500, 150, 0.25f);
    if (engine::RectTransform* rect = RectOf(back)) {
        const float y = rect->anchoredPosition().y;
        // The back button's slide is the only one awaited. It takes 0.2 s, so menuBusy is cleared
        // while the row's 0.5 s slide is still under way.
        co_await DoElementMove(rect, {-70, y}, {70, y}, 0.2f);
    }
    state().menuBusy = false;
}

engine::Routine SandboxPage::CloseSBMenuRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    // This also drops the selection, so no level stays selected once the page is left.
    CloseDeleteSBLevelWindow();
    sharedLevels_.Close();
    SlideTo("Sandbox/play", {-50, -110}, {-250, 30}, 0.25f);
    SlideTo("Sandbox/edit", {50, -110}, {250, 30}, 0.25f);
    SlideX("Sandbox/add", -150, -500, 0.25f);
    SlideX("Sandbox/delete", 150, 500, 0.25f);
    if (engine::RectTransform* title = RectOf(Panel("Sandbox/title"))) {
        const float x = title->anchoredPosition().x;
        StartSlide(title, {x, -30}, {x, 0.5f}, 0.25f);
    }
    SlideX("Sandbox/Scroll", 0, static_cast<float>(engine::Screen::width()), 0.375f);
    if (engine::RectTransform* back = RectOf(Panel("Sandbox/back"))) {
        const float y = back->anchoredPosition().y;
        co_await DoElementMove(back, {-70, y}, 0.2f);
    }
    HideAllPanels();
}

void SandboxPage::RefreshSandboxList() {
    engine::Transform* container = SandboxRowContainer();
    if (!container) {
        engine::Log::Error("The sandbox menu has no list for its levels");
        return;
    }
    // The entries go away with the selection.
    SandboxLevel::selectedLevel(nullptr);
    DisableSandboxLevelButtons();
    // Collected first, so that removing entries cannot disturb the walk through the children by
    // index.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < container->childCount(); ++i)
        old.push_back(container->GetChild(i)->gameObject());
    for (engine::GameObject* entry : old) {
        // Hidden at once, so the sizing below counts only the new entries.
        entry->SetActive(false);
        engine::Destroy(entry);
    }
    // The old entries are already on their way out here, so without a template the row ends up
    // empty.
    if (!sandboxLevelItem) {
        engine::Log::Error("The sandbox menu has no level entry template");
        return;
    }
    const std::vector<SandboxLevelData> levels = PersistenData::ReadAllSandboxLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject* made = engine::Instantiate(*sandboxLevelItem, container);
        if (!made) continue;
        made->SetName(EntryName(levels[i].levelName));
        made->SetActive(true);
        auto* entry = made->AddComponent<SandboxLevel>();
        // The host is set before the level data, so the entry already knows its page when
        // SetLevelData runs.
        entry->SetHost(this);
        // The place follows the level's index, so a copy that could not be made leaves a gap in
        // the row.
        if (engine::RectTransform* rect = RectOf(made))
            rect->SetAnchoredPosition({kFirstEntryX + kEntryPitch * static_cast<float>(i), 0});
        entry->SetLevelData(levels[i]);
    }
    // Called by hand, because the container stays enabled while its entries change, and enabling
    // alone would not size it again.
    if (auto* expander = container->gameObject()->GetComponent<ContentExpander>())
        expander->OnEnable();
}

// Play and delete are switched on at once, but edit also needs a selected level that reports
// itself editable.
void SandboxPage::EnableSandboxLevelButtons() {
    SetInteractable("Sandbox/play", true);
    SetInteractable("Sandbox/delete", true);
    SandboxLevel* selected = SandboxLevel::selectedLevel();
    SetInteractable("Sandbox/edit", selected && selected->editable());
}

void SandboxPage::DisableSandboxLevelButtons() {
    SetInteractable("Sandbox/play", false);
    SetInteractable("Sandbox/edit", false);
    SetInteractable("Sandbox/delete", false);
}

bool SandboxPage::IsCustomLevelWindowOpen() const {
    engine::GameObject* window = Panel("Sandbox/CustomLevel");
    return window && window->activeSelf();
}

void SandboxPage::CloseCustomLevelWindow() {
    ContextServices::Get().PlayOneShotforward();
    if (engine::GameObject* window = Panel("Sandbox/CustomLevel")) window->SetActive(false);
}

void SandboxPage::CreateNewSBMission() {
    // While the maker is open a second press does nothing, so the slide does not start over.
    if (IsCustomLevelWindowOpen()) return;
    ContextServices::Get().PlayOneShotforward();
    SandboxLevel::selectedLevel(nullptr);
    CloseDeleteSBLevelWindow();
    engine::GameObject* window = Panel("Sandbox/CustomLevel");
    if (!window) return;
    window->SetActive(true);
    // The slide moves the window's first child, the maker itself, while the window around it stays
    // in place.
    if (window->transform()->childCount() > 0)
        StartSlide(RectOf(window->transform()->GetChild(0)->gameObject()), kMakerHidden,
                   kMakerShown, 0.25f);
}

void SandboxPage::EditSelectedSBMission() {
    ContextServices::Get().PlayOneShotforward();
    SandboxLevel* selected = SandboxLevel::selectedLevel();
    engine::GameObject* window = Panel("Sandbox/CustomLevel");
    if (selected && window && window->transform()->childCount() > 0) {
        // A copy of the level, so what the maker is given does not hang on the row's entry or on
        // the selection cleared below.
        const SandboxLevelData level = selected->levelData;
        window->SetActive(true);
        engine::GameObject* makerObject = window->transform()->GetChild(0)->gameObject();
        StartSlide(RectOf(makerObject), kMakerHidden, kMakerShown, 0.25f);
        if (auto* maker = makerObject->GetComponent<CustomLevelMaker>())
            maker->EditLevel(level);
        else
            engine::Log::Error("The level maker panel has no level maker");
    }
    CloseDeleteSBLevelWindow();
    // Cleared only after the level has been read, and also when no window could be opened.
    SandboxLevel::selectedLevel(nullptr);
}

void SandboxPage::PlaySelectedSBMission() {
    ContextServices::Get().PlayOneShotforward();
    if (SandboxLevel* selected = SandboxLevel::selectedLevel()) {
        // A level that is not playable brings the red message and is not started; in both cases
        // the question is closed and the selection dropped afterwards.
        if (!selected->levelData.IsPlayable())
            AddMessColor(Language::updateNeeded(), engine::Color::red());
        else
            selected->Play();
    }
    CloseDeleteSBLevelWindow();
    SandboxLevel::selectedLevel(nullptr);
}

// Only asks. The selection has to last until ConfirmDeleteSelectedSBMission reads it, so nothing
// here clears it.
void SandboxPage::DeleteSelectedSBMission() {
    if (!SandboxLevel::selectedLevel()) return;
    engine::GameObject* window = Panel("Sandbox/confirmDelete");
    if (!window) return;
    window->SetActive(true);
    StartSlide(RectOf(window), kConfirmDeleteShown, 0.25f);
    if (engine::GameObject* text = Panel("Sandbox/confirmDelete/text"))
        if (auto* label = text->GetComponent<engine::Text>())
            label->SetText(Language::deleteLevelQuestion());
}

void SandboxPage::ConfirmDeleteSelectedSBMission() {
    if (SandboxLevel* selected = SandboxLevel::selectedLevel()) {
        ContextServices::Get().PlayOneShotbackward();
        // Taken before the refresh, which destroys the entry that `selected` points to. The level
        // is deleted before the list is read again, or it would appear in the new row.
        const std::string file = selected->levelFileName();
        PersistenData::DeleteSandboxLevel(file);
        RefreshSandboxList();
        CloseDeleteSBLevelWindow();
    }
}

// Does more than put the question away: it clears the selection too, so a caller that still needs
// the level must read it first. The window slides back to its rest but stays active.
void SandboxPage::CloseDeleteSBLevelWindow() {
    StartSlide(RectOf(Panel("Sandbox/confirmDelete")), kConfirmDeleteRest, 0.25f);
    SandboxLevel::selectedLevel(nullptr);
}

}  // namespace zarnoth
