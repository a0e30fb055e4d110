/*
 * Plays the host on a computer, turning a rewarded video into a short break with a count-down.
 * Call sorts the bridge's method names: a video opens the break, privacy and service open notices,
 * and the channel question is answered at once. ShowBreak holds the game and starts CountDown,
 * which releases the game and answers the bridge when time runs out. CloseBreak and a newer break
 * both raise the generation number, which makes an older count-down stop without answering.
 * HoldGame and ReleaseGame work as a pair through two flags that record what the break changed.
 */
#include "host/DesktopHost.h"

#include <cstdlib>

#include "army/AnimalPlacer.h"
#include "core/ContentPaths.h"
#include "core/ContextState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "host/HostTexts.h"
#include "persistence/GameModeManager.h"

namespace zarnoth {

namespace {

engine::GameObject* Child(engine::GameObject* root, std::string_view path) {
    // A null root is passed through as null, so callers can hand over the result of Panels()
    // unchecked.
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetText(engine::GameObject* root, std::string_view path, const std::string& text) {
    // A path or label missing from the layout is skipped without a log entry.
    if (engine::GameObject* element = Child(root, path))
        if (auto* label = element->GetComponent<engine::Text>()) label->SetText(text);
}

}  // namespace

engine::GameObject* DesktopHost::Panels() {
    engine::GameObject* canvas = ContextState::canvas();
    if (!canvas) {
        engine::Log::Error("The desktop host found no UI root in this scene; nothing shown");
        return nullptr;
    }
    // The panels hang under the canvas of the current scene, so a new scene does not have them yet
    // and they are loaded again below.
    if (engine::GameObject* panels = Child(canvas, "HostPanels")) return panels;
    // The handler is kept by name outside this object, so it holds a Ref and tests it rather than
    // using a bare `this`.
    engine::Ref<DesktopHost> self(this);
    engine::UiHandlers::Register("DesktopHost.CloseBreak", [self](const engine::UiEventArgs&) {
        if (self) self->CloseBreak();
    });
    engine::UiHandlers::Register("DesktopHost.ClosePanel", [](const engine::UiEventArgs& args) {
        // Climbs from the clicked element to the direct child of "HostPanels" and hides that one.
        // A click on servicePanel/window/close passes window and stops at servicePanel, so one
        // handler serves any panel at any depth.
        for (engine::Transform* t = args.sender ? args.sender->transform() : nullptr; t;
             t = t->parent())
            if (t->parent() && t->parent()->gameObject()->name() == "HostPanels") {
                t->gameObject()->SetActive(false);
                return;
            }
    });
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(ContentDir() / "ui" / "host.json", canvas->transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    // Over the menus and the battle panel, under the pause panel, the fade cover and the
    // loading panel.
    if (engine::Transform* pause = canvas->transform()->Find("PausePanel"))
        ui.root->transform()->SetSiblingIndex(pause->GetSiblingIndex());
    return ui.root;
}

void DesktopHost::Call(const std::string& method, const std::optional<std::string>& argument) {
    if (method == "GameVideo1") {
        ShowBreak(argument.value_or(""));
    } else if (method == "showPrivacy") {
        const HostTexts& texts = HostTexts::table();
        ShowNotice("privacyPanel", HostTexts::Get(texts.privacyTitle),
                   HostTexts::Get(texts.privacyText));
    } else if (method == "KeFu") {
        const HostTexts& texts = HostTexts::table();
        ShowNotice("servicePanel", HostTexts::Get(texts.serviceTitle),
                   HostTexts::Get(texts.serviceText, engine::DataFolder::Path().string()));
    } else if (method == "Version") {
        // Answers from inside the call, so SetVersion has run before IniVersion returns.
        answers_.SetVersion("Other");
    } else {
        engine::Log::Debug("Desktop host: \"" + method + "\" shows nothing here");
    }
}

void DesktopHost::ShowBreak(const std::string& kind) {
    engine::GameObject* panel = Child(Panels(), "breakPanel");
    if (!panel) return;
    const HostTexts& texts = HostTexts::table();
    // atoi gives 0 for text that is no number, which matters for the preview alone: the answer
    // later carries the original text.
    std::string reward = preview_ ? preview_->RewardText(std::atoi(kind.c_str())) : "";
    SetText(panel, "window/title", HostTexts::Get(texts.breakTitle));
    SetText(panel, "window/reward", HostTexts::Get(texts.breakReward, reward));
    SetText(panel, "window/hint", HostTexts::Get(texts.breakHint));
    SetText(panel, "window/close/Text", HostTexts::Get(texts.close));
    // Held once even if a second request arrives during a break. A second HoldGame would find the
    // labels hidden and the game paused by the first, record both flags as false, and ReleaseGame
    // would then restore nothing.
    if (!panel->activeSelf()) HoldGame();
    panel->SetActive(true);
    // The new number makes the count-down of a replaced break stop at its next check, so two
    // requests in a row lead to one answer.
    StartCoroutine(CountDown(engine::Ref<engine::GameObject>(panel), ++breakGeneration_, kind));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings would dangle after the first wait.
engine::Routine DesktopHost::CountDown(engine::Ref<engine::GameObject> panel, int generation,
                                       std::string kind) {
    // Closed or replaced: whoever did it owns the break now. Gone with its scene: the game
    // is let go, unanswered.
    auto over = [&] {
        // Tested before the panel: in a replaced break the panel is still active, but the hold now
        // belongs to the newer count-down and must not be released here.
        if (generation != breakGeneration_) return true;
        if (panel && panel->activeInHierarchy()) return false;
        ReleaseGame();
        return true;
    };
    // Real seconds: the game's own clock stands still meanwhile.
    for (int left = breakSeconds; left > 0; --left) {
        if (over()) co_return;
        SetText(panel.get(), "window/count", std::to_string(left));
        co_await engine::WaitForSecondsRealtime{1};
    }
    // Checked once more, because the break may have been closed during the last second's wait.
    if (over()) co_return;
    panel->SetActive(false);
    // Released before the answer, so the reward's callback finds the game in the state it had
    // before the break.
    ReleaseGame();
    engine::Log::Info("Desktop host: the break is over");
    answers_.AdSuccessCallBack(kind);
}

void DesktopHost::CloseBreak() {
    // Raised first, so the running count-down ends without answering. The panel test below keeps
    // ReleaseGame paired with a hold when no break is open.
    ++breakGeneration_;
    if (engine::GameObject* panel = Child(Panels(), "breakPanel"); panel && panel->activeSelf()) {
        panel->SetActive(false);
        ReleaseGame();
        engine::Log::Info("Desktop host: the break was closed early; no reward");
    }
}

void DesktopHost::HoldGame() {
    // The game holds still while the break covers it, as it does behind a video on a phone;
    // the units' names and life bars, drawn over every panel, wait too.
    hidLabels_ = ContextState::current().guiState;
    ContextState::current().guiState = false;
    // A game that was already paused, or a multiplayer one, is not paused here, so ReleaseGame
    // will not resume it either.
    pausedGame_ = !ContextState::current().isPaused && !GameModeManager::isMultiplayer();
    if (pausedGame_) {
        ContextState::current().isPaused = true;
        engine::Time::SetTimeScale(0);
    }
}

void DesktopHost::ReleaseGame() {
    // A battle that ended meanwhile keeps the labels hidden under its result.
    if (hidLabels_ && !AnimalPlacer::run().gameEnded) ContextState::current().guiState = true;
    // Touches the clock when this break stopped it and something still stands still; a game that
    // was resumed meanwhile, with its time running, keeps its own time scale.
    if (pausedGame_ && (ContextState::current().isPaused || engine::Time::timeScale() == 0)) {
        ContextState::current().isPaused = false;
        engine::Time::SetTimeScale(1);
    }
    // Cleared so that a second release without a new hold changes nothing.
    hidLabels_ = pausedGame_ = false;
}

// Fills in the texts on each opening, so a changed language shows. A notice neither holds the game
// nor answers the bridge.
void DesktopHost::ShowNotice(const char* panel, const std::string& title, const std::string& text) {
    engine::GameObject* notice = Child(Panels(), panel);
    if (!notice) return;
    SetText(notice, "window/title", title);
    SetText(notice, "window/text", text);
    SetText(notice, "window/close/Text", HostTexts::Get(HostTexts::table().close));
    notice->SetActive(true);
}

}  // namespace zarnoth
