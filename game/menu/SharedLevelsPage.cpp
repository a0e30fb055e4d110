/*
 * Runs the panel that lists shared levels and lets the player download or rate the selected one,
 * with one request to the service out at a time. Listing, downloading and rating each start a
 * request and then go through Await, which sets waiting_ and starts a coroutine that polls once a
 * frame until the answer comes. Answered then rebuilds the rows or reports the result, and after a
 * successful download or rating it asks for the list again. The selection is stored as a level id
 * beside levels_, so it survives a rebuild of the rows as long as that level is still listed.
 */
#include "menu/SharedLevelsPage.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "army/ContentExpander.h"
#include "core/ColorMess.h"
#include "core/ContentPaths.h"
#include "core/ContextServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "menu/MenuLists.h"
#include "menu/SandboxPage.h"
#include "persistence/OnlineRequests.h"

namespace zarnoth {

namespace {

// Row i of the list stands kRowPitch * i below the top.
constexpr float kRowPitch = 44;
// Must stay below 10, because the rating handler reads the number of stars from a single digit of
// the button's name.
constexpr int kMostStars = 5;
const engine::Color kStatusColor{0.96f, 0.95f, 0.91f, 1};
const engine::Color kErrorColor = engine::Color::red();
const engine::Color kShownOrder{0.18f, 0.44f, 0.56f, 1};
const engine::Color kOtherOrder{0.23f, 0.26f, 0.31f, 1};

// The handlers look the page up at each click instead of holding on to it, so a click that comes
// while there is no menu does nothing.
SharedLevelsPage* Browser() {
    MenuGui* menu = MenuGui::instance();
    return menu ? &menu->sandbox().sharedLevels() : nullptr;
}

// The row of a level: its name, author, plays and stars ("4.5").
std::string RowText(const SharedLevelEntry& level) {
    // Without ratings there is no mean to show, so the row uses a text that has no place for
    // stars.
    if (level.ratings == 0)
        return Language::Format("shared_row_unrated",
                                {level.name, level.author, std::to_string(level.downloads)});
    char stars[16];
    // Rounds halves up before printing: 4.25 becomes 42.5, then 43, and shows as "4.3", where the
    // format alone may give "4.2".
    std::snprintf(stars, sizeof stars, "%.1f", std::round(level.stars * 10) / 10);
    return Language::Format("shared_row",
                            {level.name, level.author, std::to_string(level.downloads), stars,
                             std::to_string(level.ratings)});
}

}  // namespace

void SharedLevelsPage::Load(engine::Transform* sandbox) {
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(ContentDir() / "ui" / "shared-levels.json", sandbox);
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return;
    }
    engine::Transform* list = ui.root->transform()->Find("Scroll");
    if (!list) return;
    StyleMenuList(*list, 8);
    if (engine::Transform* content = list->Find("Viewport/Content")) {
        auto* rect = content->gameObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
        auto* expander = content->gameObject()->AddComponent<ContentExpander>();
        expander->contentExpandDirection = ContentExpander::ExpandDirection::axisY;
        // The expander and the row positions in ShowLevels both come from kRowPitch. The cast
        // drops a fraction, so a pitch of 44.5 would count as 44 here while the rows still stood
        // 44.5 apart.
        expander->elementSize = static_cast<int>(kRowPitch);
    }
}

void SharedLevelsPage::RegisterHandlers() {
    // Keeps just the method pointer in the handler; the page itself is looked up when the click
    // comes.
    auto bind = [](const char* name, void (SharedLevelsPage::*op)()) {
        engine::UiHandlers::Register(name, [op](const engine::UiEventArgs&) {
            if (SharedLevelsPage* page = Browser()) (page->*op)();
        });
    };
    bind("MenuGui.OpenSharedLevels", &SharedLevelsPage::Open);
    bind("MenuGui.CloseSharedLevels", &SharedLevelsPage::Close);
    bind("MenuGui.SharedLevelsNewest", &SharedLevelsPage::ShowNewest);
    bind("MenuGui.SharedLevelsMostPlayed", &SharedLevelsPage::ShowMostPlayed);
    bind("MenuGui.DownloadSharedLevel", &SharedLevelsPage::DownloadSelected);
    // The star buttons are named "star1" ... "star5".
    engine::UiHandlers::Register("MenuGui.RateSharedLevel", [](const engine::UiEventArgs& e) {
        SharedLevelsPage* page = Browser();
        if (!page || !e.sender) return;
        const std::string& name = e.sender->name();
        // The length is tested first, so name[4] is inside the string. "star3" gives '3' - '0' =
        // 3, while "star9" and "star10" are ignored.
        if (name.size() == 5 && name.starts_with("star") && name[4] >= '1' &&
            name[4] <= '0' + kMostStars)
            page->RateSelected(name[4] - '0');
    });
}

bool SharedLevelsPage::Available() {
    return OnlineRequests::Levels() != nullptr;
}

// The panel's own active flag is the open state, so there is no second flag to keep in step with
// it.
bool SharedLevelsPage::IsOpen() const {
    engine::GameObject* panel = Panel("Sandbox/Shared");
    return panel && panel->activeSelf();
}

void SharedLevelsPage::Open() {
    if (!Available() || IsOpen()) return;
    engine::GameObject* panel = Panel("Sandbox/Shared");
    if (!panel) {
        engine::Log::Error("The sandbox menu has no \"Shared\" panel");
        return;
    }
    ContextServices::Get().PlayOneShotforward();
    panel->SetActive(true);
    Select(Panel("Sandbox/Shared/back"));
    // Clears the rows of an earlier visit. The selection goes with them, since its id is not found
    // in an empty list.
    ShowLevels({});
    // Asks in the order last chosen, as mostPlayed_ outlives closing. If a request is still out
    // from before, Ask returns at once and that answer is handled when it comes.
    Ask(mostPlayed_);
}

void SharedLevelsPage::Close() {
    engine::GameObject* panel = Panel("Sandbox/Shared");
    if (!panel || !panel->activeSelf()) return;
    ContextServices::Get().PlayOneShotbackward();
    // Hiding the panel does not cancel a request; waiting_ stays set until AwaitAnswer has
    // finished.
    panel->SetActive(false);
    Select(Panel("Sandbox/back"));
}

void SharedLevelsPage::Ask(bool mostPlayed) {
    SharedLevels* service = OnlineRequests::Levels();
    // mostPlayed_ changes only past this check, so a click on the other order while a request is
    // out moves neither the list nor the lit button.
    if (!service || waiting_) return;
    mostPlayed_ = mostPlayed;
    // A request of an earlier menu may still be out: its answer is shown first.
    if (!service->List(mostPlayed) && !service->busy()) return;
    Await();
}

void SharedLevelsPage::DownloadSelected() {
    SharedLevels* service = OnlineRequests::Levels();
    const SharedLevelEntry* level = Selected();
    // Download stands last in the condition, so the request starts only with a level selected and
    // nothing else out. If the service refuses it, no sound plays and nothing waits.
    if (!service || !level || waiting_ || !service->Download(level->level)) return;
    ContextServices::Get().PlayOneShotforward();
    Await();
}

void SharedLevelsPage::RateSelected(int stars) {
    SharedLevels* service = OnlineRequests::Levels();
    const SharedLevelEntry* level = Selected();
    if (!service || !level || waiting_ || stars < 1 || stars > kMostStars ||
        !service->Rate(level->level, stars))
        return;
    ContextServices::Get().PlayOneShotforward();
    // Stored now because the player can select another row before the answer comes. A second
    // rating cannot overwrite them meanwhile, as waiting_ blocks it.
    starsGiven_ = stars;
    askedName_ = level->name;
    Await();
}

void SharedLevelsPage::Await() {
    // Set before the coroutine starts, so another click in the same frame is already refused.
    waiting_ = true;
    SetStatus(Language::Format("shared_loading", {}), false);
    StartCoroutine(AwaitAnswer());
}

engine::Routine SharedLevelsPage::AwaitAnswer() {
    // The buttons go off from the next frame on, after the click that asked has ended.
    co_await engine::NextFrame{};
    UpdateButtons();
    std::optional<SharedLevelsAnswer> answer;
    // Polls once a frame. If the service goes away meanwhile, the loop ends without an answer,
    // Answered is skipped and waiting_ is still cleared.
    while (!answer) {
        SharedLevels* service = OnlineRequests::Levels();
        if (!service) break;
        answer = service->Poll();
        if (!answer) co_await engine::NextFrame{};
    }
    // Must be cleared before Answered: after a download or a rating Answered calls Ask, which does
    // nothing while waiting_ is set.
    waiting_ = false;
    if (answer) Answered(*answer);
    // If Answered has started another request, waiting_ is true again here and the download and
    // star buttons stay off.
    UpdateButtons();
}

void SharedLevelsPage::Answered(const SharedLevelsAnswer& answer) {
    using Asked = SharedLevelsAnswer::Asked;
    // A failure leaves the rows and the selection as they were. It also returns before the Ask at
    // the end, so a service that is down is not asked again and again.
    if (!answer.ok) {
        const char* id = answer.asked == Asked::list       ? "shared_failed"
                         : answer.asked == Asked::download ? "shared_not_downloaded"
                                                           : "shared_not_rated";
        // In the panel, where a long reason wraps.
        SetStatus(Language::Format(id, {answer.error}), true);
        engine::Log::Warning("Shared levels: " + answer.error);
        return;
    }
    switch (answer.asked) {
        case Asked::list:
            ShowLevels(answer.levels);
            SetStatus(answer.levels.empty() ? Language::Format("shared_none", {}) : "", false);
            // Returns instead of breaking, because the Ask below would answer each list with a
            // request for another one.
            return;
        case Asked::download:
            AddMessColor(Language::Format("shared_downloaded", {answer.name}),
                         engine::Color::white());
            engine::Log::Info("Shared level downloaded: " + answer.name);
            menu_.sandbox().RefreshSandboxList();
            break;
        case Asked::rate:
            AddMessColor(
                Language::Format("shared_rated", {std::to_string(starsGiven_), askedName_}),
                engine::Color::white());
            break;
    }
    // The plays and stars as the service counts them now.
    Ask(mostPlayed_);
}

engine::Transform* SharedLevelsPage::RowContainer() const {
    engine::GameObject* content = Panel("Sandbox/Shared/Scroll/Viewport/Content");
    return content ? content->transform() : nullptr;
}

// Replaces the rows with copies of rowTemplate, one for each level, and then tries to select the
// same id again. Without a container nothing changes, not even levels_. Without a template levels_
// is taken over, but no rows are made and nothing is selected.
void SharedLevelsPage::ShowLevels(const std::vector<SharedLevelEntry>& levels) {
    engine::Transform* container = RowContainer();
    if (!container) return;
    // The children are collected before the first is destroyed, so the walk by index does not
    // depend on when a destroyed row leaves the container.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < container->childCount(); ++i)
        old.push_back(container->GetChild(i)->gameObject());
    for (engine::GameObject* row : old) {
        // Switched off at once, in case the row stays a child of the container for a while after
        // Destroy. SelectLevel skips inactive rows, so an old row with the same name is not
        // touched.
        row->SetActive(false);
        engine::Destroy(row);
    }
    // Remembered before the list is replaced. SelectLevel at the end puts the id back, or leaves
    // nothing selected when the new list no longer has it.
    const bool keep = hasSelection_;
    const std::int64_t kept = selected_;
    levels_ = levels;
    hasSelection_ = false;
    if (!rowTemplate) {
        engine::Log::Error("The shared levels have no row template");
        return;
    }
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const SharedLevelEntry& level = levels_[i];
        engine::GameObject* made = engine::Instantiate(*rowTemplate, container);
        if (!made) continue;
        // Named by the level's id, for scripts and tests.
        made->SetName("level" + std::to_string(level.level));
        made->SetActive(true);
        // The first row sits 4 below the top and the third at -4 - 44 * 2 = -92. A row that could
        // not be made leaves its place empty, since the position comes from the index.
        if (engine::RectTransform* rect = RectOf(made))
            rect->SetAnchoredPosition({0, -4 - kRowPitch * static_cast<float>(i)});
        if (engine::Transform* label = made->transform()->Find("label"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>())
                text->SetText(RowText(level));
        if (auto* button = made->GetComponent<engine::Button>()) {
            // The click handler captures the id and not the entry, because the next list replaces
            // the contents of levels_.
            const std::int64_t id = level.level;
            button->onClick.AddListener([this, id] { SelectLevel(id); });
        }
    }
    // Called by hand once the new rows stand, as swapping rows does not enable the expander anew.
    if (auto* expander = container->gameObject()->GetComponent<ContentExpander>())
        expander->OnEnable();
    if (keep) SelectLevel(kept);
    UpdateButtons();
}

// Selects a level by id and recolours the rows. An id that is not in levels_ clears the selection,
// yet selected_ still takes the value, so selected_ may be read only when hasSelection_ is true.
void SharedLevelsPage::SelectLevel(std::int64_t level) {
    engine::Transform* container = RowContainer();
    hasSelection_ = false;
    for (const SharedLevelEntry& entry : levels_)
        if (entry.level == level) hasSelection_ = true;
    selected_ = level;
    if (container)
        for (int i = 0; i < container->childCount(); ++i) {
            engine::GameObject* row = container->GetChild(i)->gameObject();
            auto* button = row->GetComponent<engine::Button>();
            if (!button || !row->activeSelf()) continue;
            // Finds the row by the name ShowLevels gave it: level 12 lights the row "level12".
            // Both places must build the name the same way.
            const bool chosen = hasSelection_ && row->name() == "level" + std::to_string(level);
            // The plain colour comes from the template, because a row's own normal colour may be
            // the highlight of an earlier selection.
            const engine::Color normal =
                rowTemplate ? rowTemplate->GetComponent<engine::Button>()->colors().normalColor
                            : button->colors().normalColor;
            button->SetNormalColor(chosen ? engine::Color(0.48f, 0.37f, 0.16f, 1) : normal);
        }
    UpdateButtons();
}

// The pointer leads into levels_, so it must not be kept past the next ShowLevels. It is null when
// nothing is selected.
const SharedLevelEntry* SharedLevelsPage::Selected() const {
    if (!hasSelection_) return nullptr;
    for (const SharedLevelEntry& entry : levels_)
        if (entry.level == selected_) return &entry;
    return nullptr;
}

void SharedLevelsPage::SetStatus(const std::string& text, bool error) {
    engine::GameObject* status = Panel("Sandbox/Shared/status");
    auto* label = status ? status->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    label->SetText(text);
    label->color = error ? kErrorColor : kStatusColor;
}

void SharedLevelsPage::UpdateButtons() const {
    const bool on = Selected() != nullptr && !waiting_;
    std::vector<std::string> paths{"Sandbox/Shared/download"};
    for (int stars = 1; stars <= kMostStars; ++stars)
        paths.push_back("Sandbox/Shared/star" + std::to_string(stars));
    for (const std::string& path : paths) {
        engine::GameObject* go = Panel(path);
        if (auto* button = go ? go->GetComponent<engine::Button>() : nullptr)
            button->SetInteractable(on);
    }
    // The order shown is lit.
    for (const bool played : {false, true}) {
        engine::GameObject* go = Panel(played ? "Sandbox/Shared/played" : "Sandbox/Shared/newest");
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        // With mostPlayed_ false, the "newest" button compares equal and is lit, and "played" gets
        // the other colour.
        if (image) image->color = played == mostPlayed_ ? kShownOrder : kOtherOrder;
    }
}

}  // namespace zarnoth
