/*
 * Drives the menus: it opens and closes the main and single-player menus itself, hands the other
 * pages their button presses, and supplies the slides and panel lookups they share. A menu change
 * sets menuBusy, awaits CloseCurrentMenu, shows the new panel, records its type and clears the
 * flag; the type recorded is what the next change uses to pick the closing routine. That state
 * lives in the session rather than in the menu object. Layout buttons reach the code through
 * handlers registered by name, which look the running menu up at each press.
 */
#include "menu/MenuGui.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "camera/MainMenuCamera.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/EventManager.h"
#include "core/SessionPart.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "host/AndroidTool.h"
#include "menu/EditArmyPage.h"
#include "menu/ExperimentsPage.h"
#include "menu/MultiplayerPage.h"
#include "menu/RateGame.h"
#include "menu/SandboxPage.h"
#include "menu/ShopPage.h"
#include "modes/LevelStarter.h"
#include "modes/ProgressMenu.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// Where the progress sheet rests while it is not shown, and where it is shown.
constexpr engine::Vector2 kProgressesRest{600, 0};
constexpr engine::Vector2 kProgressesShown{0, 50};

// The middle of the main menu's column of buttons (240 wide, 40 from the left edge).
constexpr float kColumnX = 160;

// Searches from the canvas, for panels that stand beside the menu and not below it; Panel is the
// lookup for those below.
engine::GameObject* CanvasChild(std::string_view path) {
    engine::GameObject* canvas = ContextState::canvas();
    if (!canvas) return nullptr;
    engine::Transform* t = canvas->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

MenuState& MenuGui::state() {
    // Kept outside the object so that code without a menu at hand, such as HideAllPanels, can
    // still read and reset it.
    return SessionPart<MenuState>();
}

MenuGui* MenuGui::instance() {
    MenuState& menu = state();
    // Awake normally fills this in. The search covers calls that come earlier or after the menu
    // was destroyed; the result can still be null, and callers test for it.
    if (!menu._instance) menu._instance = engine::FindObjectOfType<MenuGui>();
    return menu._instance.get();
}

MenuGui::MenuGui()
    : editArmy_(std::make_unique<EditArmyPage>(*this)),
      experiments_(std::make_unique<ExperimentsPage>(*this)),
      multiplayer_(std::make_unique<MultiplayerPage>(*this)),
      sandbox_(std::make_unique<SandboxPage>(*this)),
      shop_(std::make_unique<ShopPage>(*this)) {}

// Defined here, where the page types are complete, because destroying the unique_ptr members needs
// their full definitions.
MenuGui::~MenuGui() = default;

void MenuGui::SetCamera(MainMenuCamera* camera) {
    camera_ = camera;
}

MainMenuCamera* MenuGui::camera() const {
    return camera_.get();
}

engine::RectTransform* MenuGui::RectOf(engine::GameObject* element) {
    return element ? element->GetComponent<engine::RectTransform>() : nullptr;
}

void MenuGui::Select(engine::GameObject* element) {
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SetSelectedGameObject(element);
}

bool MenuGui::somethingIsMoving() {
    // Compares with the latest end time that DoElementMove has noted, so it covers all slides
    // together and cannot tell which element is moving.
    return state().currentGameTime > engine::Time::time();
}

engine::GameObject* MenuGui::Panel(std::string_view path) const {
    // Paths are relative to the menu object, as in "Singleplayer/back". A missing element gives
    // null, which RectOf and StartSlide accept.
    engine::Transform* t = transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// --- slides --------------------------------------------------------------------------

engine::Routine MenuGui::DoElementMove(engine::RectTransform* element, engine::Vector2 from,
                                       engine::Vector2 to, float seconds) {
    // The shared end time only moves later. A 0.5 s slide begun at 10.0 sets 10.5; a 0.2 s slide
    // begun at the same moment ends at 10.2 and leaves it alone.
    const float end = engine::Time::time() + seconds;
    if (state().currentGameTime < end) state().currentGameTime = end;
    // Read until freed: an element destroyed in the frame moves to the end of that frame.
    engine::Ref<engine::RectTransform> target(element);
    float elapsed = 0;
    // The first pass has elapsed at 0 and puts the element at its start. With zero seconds the
    // loop is skipped, so nothing is divided by zero and the element jumps to its end.
    while (target.untilFreed() && elapsed < seconds) {
        target.untilFreed()->SetAnchoredPosition(
            engine::Vector2::Lerp(from, to, elapsed / seconds));
        elapsed += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    // The loop stops short of the full fraction, so the exact end position is set here.
    if (engine::RectTransform* moved = target.untilFreed()) moved->SetAnchoredPosition(to);
}

engine::Routine MenuGui::DoElementMove(engine::RectTransform* element, engine::Vector2 to,
                                       float seconds) {
    // The test is needed here because the start position is read from the element itself.
    if (!element) co_return;
    co_await DoElementMove(element, element->anchoredPosition(), to, seconds);
}

void MenuGui::StartSlide(engine::RectTransform* element, engine::Vector2 from, engine::Vector2 to,
                         float seconds) {
    // Starts the slide and returns at once; a caller that must know when it has ended awaits
    // DoElementMove instead.
    if (element) StartCoroutine(DoElementMove(element, from, to, seconds));
}

void MenuGui::StartSlide(engine::RectTransform* element, engine::Vector2 to, float seconds) {
    if (element) StartCoroutine(DoElementMove(element, to, seconds));
}

void MenuGui::SlideX(std::string_view path, float from, float to, float seconds) {
    if (engine::RectTransform* rect = RectOf(Panel(path))) {
        // The element keeps its own height, so a layout can move it up or down without a change to
        // the callers.
        const float y = rect->anchoredPosition().y;
        StartSlide(rect, {from, y}, {to, y}, seconds);
    }
}

engine::Routine MenuGui::SelectAfterDelay(engine::GameObject* element, float seconds) {
    // The element may be destroyed during the wait; the focus is then left where it is.
    engine::Ref<engine::GameObject> target(element);
    co_await engine::WaitForSeconds{seconds};
    if (engine::GameObject* shown = target.untilFreed()) Select(shown);
}

// --- menu changes ------------------------------------------------------------------------

engine::Routine MenuGui::CloseCurrentMenu() {
    MenuGui* menu = instance();
    if (!menu) co_return;
    // Runs the closing show of the recorded menu and returns when it has ended, so the caller can
    // switch its own panel on without having it hidden again. The main, single-player and
    // experiments routines leave menuBusy set; clearing it is the caller's part.
    switch (state()._menuGUIType) {
        case menuGUIType::none:
            co_return;
        case menuGUIType::mainMenu:
            co_await menu->CloseMainMenuUI();
            co_return;
        case menuGUIType::singleplayerMenu:
            co_await menu->CloseSPMenuRoutine();
            co_return;
        case menuGUIType::editArmyMenu:
            co_await menu->editArmy().CloseEditArmyRoutine();
            co_return;
        case menuGUIType::experimentsMenu:
            co_await menu->experiments().CloseExperimentsRoutine();
            co_return;
        case menuGUIType::sandboxMenu:
            co_await menu->sandbox().CloseSBMenuRoutine();
            co_return;
        case menuGUIType::multiplayerMenu:
            co_await menu->multiplayer().CloseMPMenuRoutine();
            co_return;
        default:
            // A menu without a closing show of its own just goes away.
            ContextServices::Get().PlayOneShotbackward();
            HideAllPanels();
            co_return;
    }
}

void MenuGui::HideAllPanels() {
    // Switches off the menu's direct children, whatever they are, so a new panel placed there is
    // covered too. The type is reset even when there is no menu.
    if (MenuGui* menu = instance()) {
        engine::Transform* root = menu->transform();
        for (int i = 0; i < root->childCount(); ++i)
            root->GetChild(i)->gameObject()->SetActive(false);
    }
    state()._menuGUIType = menuGUIType::none;
}

namespace {
// The settings button sits under the player's button and slides in and out with it.
bool SlidesWithTheOneBefore(std::string_view name) {
    return name == "settings";
}
}  // namespace

std::optional<std::array<engine::Vector2, 2>> MenuGui::GetUIPosByMenuName(std::string_view name) {
    using V = engine::Vector2;
    // The buttons stand in one column on the left, sliding in from the left edge, above the
    // corner where the messages stack: single-player on top, quit at the foot, a place for
    // the settings above quit. Every pair fits the 1280x720 canvas, the smallest it gets.
    auto column = [](float y) { return std::array{V{-kColumnX, y}, V{kColumnX, y}}; };
    // The first of the two places is the hidden one, the second the shown one: opening slides from
    // [0] to [1] and closing from [1] back to [0]. For the top button that is x from -160 to 160
    // at a height of 562.
    if (name == "b_sp") return column(562);
    if (name == "editArmy") return column(502);
    if (name == "experiment") return column(448);
    if (name == "orderAnimal") return column(394);
    if (name == "b_mp") return column(340);
    if (name == "b_sb") {
        MenuGui* menu = instance();
        // The button's own flag is read, so the answer does not depend on whether the main menu
        // around it is showing.
        engine::GameObject* mp = menu ? menu->Panel("MainMenu/b_mp") : nullptr;
        // Without multiplayer the sandbox takes its place.
        return column(mp && mp->activeSelf() ? 286 : 340);
    }
    if (name == "settings") return column(232);
    if (name == "quit") return column(170);
    if (name == "title") return std::array{V{0, 20}, V{0, -76}};
    if (name == "user") return std::array{V{-50, -25}, V{50, -58}};
    if (name == "money") return std::array{V{-110, 25}, V{-83, -58}};
    if (name == "ADAnimal") return std::array{V{3500, -233}, V{-80, -150}};
    if (name == "ADCoin") return std::array{V{35, -283}, V{-50, -283}};
    // Callers leave a child without a place where it is and do not slide it. A new element of the
    // main menu therefore needs an entry above.
    engine::Log::Error("Child called '" + std::string(name) + "' missing!");
    return std::nullopt;
}

// --- main menu ---------------------------------------------------------------------------

void MenuGui::OpenMainMenu() {
    // A change already running goes on undisturbed and this request is dropped, so code that holds
    // the flag must clear it before calling here.
    if (state().menuBusy) return;
    StartCoroutine(OpenMainMenuRoutine());
}

engine::Routine MenuGui::OpenMainMenuRoutine() {
    state().menuBusy = true;
    co_await CloseCurrentMenu();
    // These two can lie over the menu whichever page was open, so they are closed here as well.
    editArmy().CloseStatisticsPanel(true);
    shop().HideBuyConfirmation();
    engine::GameObject* mainMenu = Panel("MainMenu");
    if (!mainMenu) {
        engine::Log::Error("The menu has no \"MainMenu\" panel");
        // Cleared on this early way out too, or the menu would take no further changes.
        state().menuBusy = false;
        co_return;
    }
    mainMenu->SetActive(true);
    if (engine::GameObject* offers = Panel("dailyOffer")) offers->SetActive(true);
    engine::Transform* menu = mainMenu->transform();
    // The children are all put at their hidden places before the first slide. They start one after
    // another, and a later one would otherwise stand in view at its old place until its turn.
    for (int i = 0; i < menu->childCount(); ++i) {
        engine::GameObject* child = menu->GetChild(i)->gameObject();
        if (auto pos = GetUIPosByMenuName(child->name()))
            if (engine::RectTransform* rect = RectOf(child)) rect->SetAnchoredPosition((*pos)[0]);
    }
    StartCoroutine(SelectAfterDelay(Panel("MainMenu/b_sp"), 0));
    for (int i = 0; i < menu->childCount(); ++i) {
        engine::GameObject* child = menu->GetChild(i)->gameObject();
        auto pos = GetUIPosByMenuName(child->name());
        engine::RectTransform* rect = RectOf(child);
        if (!pos || !rect) continue;
        // The first child's slide is awaited in full. After it a new one starts every 0.1 s while
        // the earlier ones are still moving; the settings button adds no wait, so the child after
        // it starts at the same moment.
        if (i == 0) {
            co_await DoElementMove(rect, (*pos)[0], (*pos)[1], 0.25f);
        } else if (SlidesWithTheOneBefore(child->name())) {
            StartSlide(rect, (*pos)[0], (*pos)[1], 0.25f);
        } else {
            StartSlide(rect, (*pos)[0], (*pos)[1], 0.25f);
            co_await engine::WaitForSeconds{0.1f};
        }
    }
    // Recorded once the last slide has started. With the 0.1 s wait after it, that slide may still
    // have 0.15 s to run when the menu begins to take presses.
    state()._menuGUIType = menuGUIType::mainMenu;
    state().menuBusy = false;
    engine::Log::Debug("Main menu open");
    // The rate prompt is considered only when no story starts, so the two never come up together
    // from here.
    if (!PlayDueStory()) RateGame::ShowIfDue(ContextState::canvas());
}

bool MenuGui::PlayDueStory() {
    MissionLaunch& launch = LevelStarter::launch();
    if (!launch.storyDue) return false;
    // Cleared before the lookups, so a due story gets one attempt: if the list, the game data or a
    // fitting entry is missing, it is not tried again at the next opening.
    launch.storyDue = false;
    engine::GameObject* list = Panel("Singleplayer/Scroll/Viewport/Content");
    const std::optional<GameData>& gameData = PersistenData::records().gameData;
    if (!list || !gameData) return false;
    // The list belongs to the single-player panel, which is hidden while the main menu shows, so
    // inactive entries are searched too.
    for (LevelStarter* entry : list->GetComponentsInChildren<LevelStarter>(true))
        if (entry->onlyCutscene() && entry->levelIndex == gameData->_cmpPrgs) {
            // Goes the way of a press by the player, so the story starts just as it would from the
            // list. The first fitting entry ends the search.
            entry->PressButton();
            return true;
        }
    return false;
}

engine::Routine MenuGui::CloseMainMenuUI() {
    state().menuBusy = true;
    shop().HideBuyConfirmation();
    if (engine::GameObject* mainMenu = Panel("MainMenu")) {
        // The loop waits between children, and the menu may be destroyed meanwhile; the reference
        // is asked again at each turn.
        const engine::Ref<engine::Transform> shownMenu(mainMenu->transform());
        const int count = mainMenu->transform()->childCount();
        for (int i = 0; i < count; ++i) {
            engine::Transform* menu = shownMenu.untilFreed();
            if (!menu) break;
            engine::GameObject* child = menu->GetChild(i)->gameObject();
            auto pos = GetUIPosByMenuName(child->name());
            engine::RectTransform* rect = RectOf(child);
            if (!pos || !rect) continue;
            if (SlidesWithTheOneBefore(child->name())) {
                StartSlide(rect, (*pos)[1], (*pos)[0], 0.25f);
            } else if (i + 1 < count) {
                // The children leave 0.03 s apart. The last one is awaited for its full 0.25 s,
                // and since the others started sooner and take as long, they are gone as well
                // before the panel is hidden.
                StartSlide(rect, (*pos)[1], (*pos)[0], 0.25f);
                co_await engine::WaitForSeconds{0.03f};
            } else {
                co_await DoElementMove(rect, (*pos)[1], (*pos)[0], 0.25f);
            }
        }
    }
    // Repeated after the waits, so that a confirmation opened while the buttons slid away does not
    // stay behind.
    shop().HideBuyConfirmation();
    // Looked up afresh, since a pointer from before the waits might no longer be valid.
    if (engine::GameObject* mainMenu = Panel("MainMenu")) mainMenu->SetActive(false);
    if (engine::GameObject* offers = Panel("dailyOffer")) offers->SetActive(false);
    // Only ever awaited as the first half of a menu change, whose routine clears the flag.
    state()._menuGUIType = menuGUIType::none;
}

// --- single-player menu -------------------------------------------------------------------

void MenuGui::OpenSPMenu() {
    // Comes before the ad call, so a press that is dropped asks for no ad.
    if (state().menuBusy) return;
    engine::Log::Debug("Host: an ad would show here");
    AndroidTool::single().Ad2Func();
    StartCoroutine(OpenSPMenuRoutine());
}

engine::Routine MenuGui::OpenSPMenuRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    co_await CloseCurrentMenu();
    engine::GameObject* panel = Panel("Singleplayer");
    if (!panel) {
        engine::Log::Error("The menu has no \"Singleplayer\" panel");
        state().menuBusy = false;
        co_return;
    }
    panel->SetActive(true);
    // The rows are laid out at each opening, because which of them are active can have changed
    // since the last one.
    LayoutMissionRows();
    state()._menuGUIType = menuGUIType::singleplayerMenu;
    engine::GameObject* back = Panel("Singleplayer/back");
    Select(back);
    SlideX("Singleplayer/randomMission", -110, 120, 0.25f);
    if (engine::RectTransform* title = RectOf(Panel("Singleplayer/title"))) {
        const float x = title->anchoredPosition().x;
        StartSlide(title, {x, 30}, {x, -30}, 0.25f);
    }
    // The list comes in from one screen width to the right and takes 0.5 s. Only the back button's
    // 0.2 s are awaited, so the menu takes presses while the list is still moving.
    SlideX("Singleplayer/Scroll", static_cast<float>(engine::Screen::width()), 0, 0.5f);
    if (engine::RectTransform* rect = RectOf(back)) {
        const float y = rect->anchoredPosition().y;
        co_await DoElementMove(rect, {-70, y}, {70, y}, 0.2f);
    }
    state().menuBusy = false;
}

engine::Routine MenuGui::CloseSPMenuRoutine() {
    // Stays set on return, for the routine that awaits this close to clear.
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    SlideX("Singleplayer/randomMission", 120, -110, 0.25f);
    if (engine::RectTransform* title = RectOf(Panel("Singleplayer/title"))) {
        const float x = title->anchoredPosition().x;
        StartSlide(title, {x, -30}, {x, 0.5f}, 0.25f);
    }
    SlideX("Singleplayer/Scroll", 0, static_cast<float>(engine::Screen::width()), 0.375f);
    if (engine::RectTransform* back = RectOf(Panel("Singleplayer/back"))) {
        const float y = back->anchoredPosition().y;
        // This slide decides when the panels go: they are hidden after its 0.2 s, even though the
        // list's own slide is set to 0.375 s.
        co_await DoElementMove(back, {-70, y}, 0.2f);
    }
    HideAllPanels();
}

void MenuGui::LayoutMissionRows() {
    engine::Transform* content = Panel("Singleplayer/Scroll/Viewport/Content")
                                     ? Panel("Singleplayer/Scroll/Viewport/Content")->transform()
                                     : nullptr;
    if (!content) return;
    constexpr float kPitch = 106;
    int shown = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::GameObject* row = content->GetChild(i)->gameObject();
        // Inactive rows take no place. With the first and third of three rows active, they stand
        // at -10 and -116 with no gap between them.
        if (!row->activeSelf()) continue;
        if (engine::RectTransform* rect = RectOf(row))
            rect->SetAnchoredPosition({0, -10 - kPitch * static_cast<float>(shown)});
        ++shown;
    }
    // The height counts only the rows shown, plus 20 for the margins: two rows give 232, and an
    // empty list gives 20.
    if (engine::RectTransform* rect = RectOf(content->gameObject()))
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        kPitch * static_cast<float>(shown) + 20);
}

// --- progress sheet ------------------------------------------------------------------------

void MenuGui::OpenProgressesMenu() {
    engine::Log::Debug("Host: an ad would show here");
    AndroidTool::single().Ad2Func();
    ContextServices::Get().PlayOneShotforward();
    // Without game data there is no progress to show, so the sheet stays closed. The sheet lies
    // over the current menu: neither menuBusy nor the menu type is touched.
    if (!PersistenData::records().gameData) return;
    ProgressMenu::ShowProgressMenuUI();
    shop().HideBuyConfirmation();
    Select(CanvasChild("Progresses/close"));
    engine::GameObject* panel = CanvasChild("Progresses");
    if (!panel) return;
    panel->SetActive(true);
    // Starts from where the sheet stands, which is its rest position once the slide begun by
    // CloseProgressesMenu has run out.
    StartSlide(RectOf(panel), kProgressesShown, 0.25f);
}

void MenuGui::CloseProgressesMenu() {
    ContextServices::Get().PlayOneShotbackward();
    engine::GameObject* panel = CanvasChild("Progresses");
    if (!panel) return;
    // The slide goes on behind the hidden panel, so the next opening starts from the rest
    // position.
    ContextServices& context = ContextServices::Get();
    // The context runs this slide, so it does not hang on the menu object. Without a context the
    // sheet is hidden where it stands, and the next opening finds it there.
    if (context.HasContext())
        if (engine::RectTransform* rect = RectOf(panel))
            context.StartRoutine(DoElementMove(rect, kProgressesRest, 0.25f));
    panel->SetActive(false);
}

// --- quitting -----------------------------------------------------------------------------

void MenuGui::AskQuit() {
    // A layout without the question must still let the player leave, so the quit then goes ahead
    // unasked.
    engine::GameObject* question = Panel("quitConfirm");
    if (!question) {
        engine::Log::Error("The menu has no \"quitConfirm\" question; quitting at once");
        Quit();
        return;
    }
    // A press while the question is up is ignored; otherwise the sound would play again and the
    // focus would jump back to No.
    if (state().menuBusy || question->activeSelf()) return;
    ContextServices::Get().PlayOneShotforward();
    shop().HideBuyConfirmation();
    question->SetActive(true);
    // A cover over the menu takes every click but the answer; No has the focus, so Return
    // twice does not end the game by accident.
    Select(Panel("quitConfirm/box/no"));
}

void MenuGui::CloseQuitQuestion() {
    engine::GameObject* question = Panel("quitConfirm");
    // Does nothing when the question is not showing, so a stray call neither plays the sound nor
    // moves the focus to the quit button.
    if (!question || !question->activeSelf()) return;
    ContextServices::Get().PlayOneShotbackward();
    question->SetActive(false);
    Select(Panel("MainMenu/quit"));
}

void MenuGui::OpenSettings() {
    // The settings come with the pause, so a game already paused has nothing to open, and during a
    // menu change the press is dropped.
    if (state().menuBusy || ContextState::current().isPaused) return;
    ContextServices::Get().setPauseLCLState(true);
}

void MenuGui::Quit() {
    const float now = engine::Time::time();
    // Repeated presses start one quit only. The time is cut to whole seconds: a press at 10.7
    // blocks until 13, so one at 12.9 is refused. A refused press renews the block too, here until
    // 15.
    if (now > static_cast<float>(quitBlockedUntil)) StartCoroutine(QuitRoutine());
    quitBlockedUntil = static_cast<int>(now) + 3;
}

engine::Routine MenuGui::QuitRoutine() {
    ContextServices::Get().PlayOneShotbackward();
    // Closing the main menu leaves menuBusy set, and nothing here clears it, so the guarded menu
    // openings stay shut during the fade. The exit is requested only after the fade has ended.
    co_await CloseCurrentMenu();
    co_await ContextServices::Get().FadeScreen(engine::Color::black(), engine::Color::clear());
    engine::Log::Info("Quit from the main menu");
    engine::Engine::Current().QuitRequested(true);
}

// --- life cycle -------------------------------------------------------------------------------

void MenuGui::RegisterLayoutHandlers() {
    // The handler keeps the method and not a menu, so it can be registered before a menu exists
    // and goes on working after one is replaced. With no menu running, a press does nothing.
    auto bind = [](const char* name, void (MenuGui::*op)()) {
        engine::UiHandlers::Register(name, [op](const engine::UiEventArgs&) {
            if (MenuGui* menu = instance()) (menu->*op)();
        });
    };
    // A button of a page: the page is found on the running menu when it is pressed.
    auto bindPage = []<class Page>(const char* name, Page& (MenuGui::*page)(), void (Page::*op)()) {
        engine::UiHandlers::Register(name, [page, op](const engine::UiEventArgs&) {
            if (MenuGui* menu = instance()) ((menu->*page)().*op)();
        });
    };
    // The strings are the keys that layouts use. They are independent of the method names, so a
    // method can be renamed freely, but a changed string must be changed in the layouts as well,
    // odd spellings included.
    bind("MenuGui.OpenMainMenu", &MenuGui::OpenMainMenu);
    bind("MenuGui.OpenSPMenu", &MenuGui::OpenSPMenu);
    bind("MenuGui.OpenProgressesMenu", &MenuGui::OpenProgressesMenu);
    bind("MenuGui.CloseProgressesMenu", &MenuGui::CloseProgressesMenu);
    bind("MenuGui.Quit", &MenuGui::Quit);
    bind("MenuGui.OpenSettings", &MenuGui::OpenSettings);
    bind("MenuGui.AskQuit", &MenuGui::AskQuit);
    bind("MenuGui.CloseQuitQuestion", &MenuGui::CloseQuitQuestion);
    bindPage("MenuGui.OpenEditArmyMenu", &MenuGui::editArmy, &EditArmyPage::OpenEditArmyMenu);
    bindPage("MenuGui.CheckArmyAndOpenMainMenu", &MenuGui::editArmy,
             &EditArmyPage::CheckArmyAndOpenMainMenu);
    bindPage("MenuGui.PlaceSelectedAnimal", &MenuGui::editArmy, &EditArmyPage::PlaceSelectedAnimal);
    bindPage("MenuGui.ConfirmRemove", &MenuGui::editArmy, &EditArmyPage::ConfirmRemove);
    bindPage("MenuGui.CloseUndeployWindow", &MenuGui::editArmy, &EditArmyPage::CloseUndeployWindow);
    bindPage("MenuGui.OpenConfiurmBuyAnimal", &MenuGui::shop, &ShopPage::OpenConfiurmBuyAnimal);
    bindPage("MenuGui.DeclineBuyRandomAnimal", &MenuGui::shop, &ShopPage::DeclineBuyRandomAnimal);
    bindPage("MenuGui.ConfirmBuyRandomAnimal", &MenuGui::shop, &ShopPage::ConfirmBuyRandomAnimal);
    bindPage("MenuGui.StatisticMenuSell", &MenuGui::shop, &ShopPage::StatisticMenuSell);
    bindPage("MenuGui.StatisticMenuKeep", &MenuGui::shop, &ShopPage::StatisticMenuKeep);
    bindPage("MenuGui.OpenExperimentsMenu", &MenuGui::experiments,
             &ExperimentsPage::OpenExperimentsMenu);
    bindPage("MenuGui.NextExperimentItem", &MenuGui::experiments,
             &ExperimentsPage::NextExperimentItem);
    bindPage("MenuGui.PreviousExperimentItem", &MenuGui::experiments,
             &ExperimentsPage::PreviousExperimentItem);
    bindPage("MenuGui.MixSelected", &MenuGui::experiments, &ExperimentsPage::MixSelected);
    bindPage("MenuGui.OpenSBMenu", &MenuGui::sandbox, &SandboxPage::OpenSBMenu);
    bindPage("MenuGui.CreateNewSBMission", &MenuGui::sandbox, &SandboxPage::CreateNewSBMission);
    bindPage("MenuGui.PlaySelectedSBMission", &MenuGui::sandbox,
             &SandboxPage::PlaySelectedSBMission);
    bindPage("MenuGui.EditSelectedSBMission", &MenuGui::sandbox,
             &SandboxPage::EditSelectedSBMission);
    bindPage("MenuGui.DeleteSelectedSBMission", &MenuGui::sandbox,
             &SandboxPage::DeleteSelectedSBMission);
    bindPage("MenuGui.ConfirmDeleteSelectedSBMission", &MenuGui::sandbox,
             &SandboxPage::ConfirmDeleteSelectedSBMission);
    bindPage("MenuGui.CloseDeleteSBLevelWindow", &MenuGui::sandbox,
             &SandboxPage::CloseDeleteSBLevelWindow);
    SharedLevelsPage::RegisterHandlers();
    bindPage("MenuGui.OpenMPMenu", &MenuGui::multiplayer, &MultiplayerPage::OpenMPMenu);
    bindPage("MenuGui.RandomMatchMaking", &MenuGui::multiplayer,
             &MultiplayerPage::RandomMatchMaking);
    bindPage("MenuGui.CreatePrivateMatch", &MenuGui::multiplayer,
             &MultiplayerPage::CreatePrivateMatch);
    bindPage("MenuGui.JoinFriendMatch", &MenuGui::multiplayer, &MultiplayerPage::JoinFriendMatch);
    bindPage("MenuGui.RefreshFriendMatches", &MenuGui::multiplayer,
             &MultiplayerPage::RefreshFriendMatches);
    // Registered by hand because this handler passes on a value from the event, the chosen
    // dropdown entry, while the two helpers bind only methods without arguments.
    engine::UiHandlers::Register("MenuGui.UpdateAutoFormation",
                                 [](const engine::UiEventArgs& args) {
                                     if (MenuGui* menu = instance())
                                         menu->editArmy().UpdateAutoFormation(args.intValue);
                                 });
}

void MenuGui::Awake() {
    engine::Log::Info("Data folder: " + engine::DataFolder::Path().string());
    // Set before the calls below, as HideAllPanels finds the menu through instance().
    state()._instance = this;
    // Also resets the menu type, so the opening that follows finds no earlier menu to close and
    // goes straight to the main menu.
    HideAllPanels();
    OpenMainMenu();
    ContextServices::Get().PlayMenuMusic();
    // The battle panel hangs on the canvas and not below the menu, so HideAllPanels does not reach
    // it.
    if (engine::GameObject* battle = CanvasChild("battlePanel")) battle->SetActive(false);
}

void MenuGui::OnDestroy() {
    // Cleared only if it still names this menu: when another menu has already registered itself,
    // the late end of this one must not remove it. The scene controls below follow the same rule.
    if (state()._instance == this) state()._instance = nullptr;
    if (MenuSceneControls::current() == this) MenuSceneControls::Provide(nullptr);
}

bool MenuGui::MenuCameraExists() const {
    // Asks the scene and not camera_, so a camera that was never handed over through SetCamera is
    // found too.
    return engine::FindObjectOfType<MainMenuCamera>() != nullptr;
}

void MenuGui::SetMenuUiEnabled(bool enabled) {
    // The group is added at first use. Its flag governs the controls below the menu together and
    // leaves their own settings untouched, so enabling it again brings back the earlier state.
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    group->interactable = enabled;
}

void MenuGui::ShowMenuMultiplayer(bool shown) {
    // Switches the panel only: there is no slide, and the recorded menu type stays as it was. A
    // menu without this panel is left alone.
    if (engine::Transform* multiplayer = transform()->Find("Multiplayer"))
        multiplayer->gameObject()->SetActive(shown);
}

}  // namespace zarnoth
