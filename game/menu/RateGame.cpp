#include "menu/RateGame.h"

#include <map>
#include <stdexcept>
#include <string>

#include "core/ContentPaths.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "host/AndroidTool.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

RateGame* PromptOf(const engine::UiEventArgs& args) {
    return args.sender ? args.sender->GetComponentInParent<RateGame>() : nullptr;
}

}  // namespace

RatePrompt& RateGame::prompt() {
    return SessionPart<RatePrompt>();
}

std::filesystem::path RateGame::LayoutFile() {
    return ContentDir() / "ui" / "rate.json";
}

void RateGame::Start() {
    slideIn_ = StartCoroutine(Slide(kHiddenPosition, kShownPosition));
}

void RateGame::Rate() {
    if (answered) return;
    answered = true;
    if (PersistenData::records().settings) {
        PersistenData::records().settings->ratedOnSteam = true;
        PersistenData::SaveSettings();
    }
    AndroidTool::single().OpenStorePage();
    StartCoroutine(SlideOut());
}

void RateGame::Later() {
    if (answered) return;
    answered = true;
    StartCoroutine(SlideOut());
}

// Each frame places the element at the share of the way that the time so far gives, then
// waits for the end of the frame; the last step puts it exactly at the end.
engine::Routine RateGame::Slide(engine::Vector2 from, engine::Vector2 to) {
    const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(*gameObject());
    float elapsed = 0;
    while (elapsed < kSlideSeconds) {
        if (!rect) co_return;
        rect->SetAnchoredPosition(engine::Vector2::Lerp(from, to, elapsed / kSlideSeconds));
        elapsed += engine::Time::deltaTime();
        co_await engine::WaitForEndOfFrame{};
    }
    if (rect) rect->SetAnchoredPosition(to);
}

engine::Routine RateGame::SlideOut() {
    // An answer during the slide-in turns the prompt round where it is.
    StopCoroutine(slideIn_);
    const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(*gameObject());
    co_await Slide(rect->anchoredPosition(), kHiddenPosition);
    if (!rect) co_return;
    engine::Transform* parent = transform()->parent();
    engine::Destroy(parent ? parent->gameObject() : gameObject());
}

bool RateGame::ShowIfDue(engine::GameObject* canvas) {
    if (!canvas || prompt().shownThisRun) return false;
    // Only a host with a store page gives the answer somewhere to go.
    if (!AndroidTool::single().HasStorePage()) return false;
    if (!PersistenData::records().settings || PersistenData::records().settings->ratedOnSteam)
        return false;
    if (!PersistenData::records().gameData ||
        PersistenData::records().gameData->offlGamesWon < kWinsBeforeAsking)
        return false;
    prompt().shownThisRun = true;
    engine::UiLayoutResult ui = engine::UiLayout::LoadFile(LayoutFile(), canvas->transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return false;
    }
    // Over the menus, under the pause, fade and loading panels.
    if (engine::Transform* pause = canvas->transform()->Find("PausePanel"))
        ui.root->transform()->SetSiblingIndex(pause->GetSiblingIndex());
    return true;
}

void RateGame::RegisterLayoutComponent() {
    engine::UiComponents::Register("RateGame", [](engine::GameObject& element,
                                                  const std::map<std::string, std::string>& args) {
        if (!args.empty()) throw std::invalid_argument("RateGame takes no arguments");
        element.AddComponent<RateGame>();
    });
    engine::UiHandlers::Register("RateGame.Rate", [](const engine::UiEventArgs& args) {
        if (RateGame* prompt = PromptOf(args)) prompt->Rate();
    });
    engine::UiHandlers::Register("RateGame.Later", [](const engine::UiEventArgs& args) {
        if (RateGame* prompt = PromptOf(args)) prompt->Later();
    });
}

}  // namespace zarnoth
