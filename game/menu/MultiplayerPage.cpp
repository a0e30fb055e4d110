/*
 * Runs the multiplayer page from its entry slides to the report of a finished match. OpenMPMenu
 * starts a routine that closes the current menu, starts the match-id check, shows the panel and
 * holds menuBusy until both the show and the check are over. The match actions share one path:
 * MatchButtonsBlocked may turn the press away, then the service is asked to begin, and only on
 * success does OnlineMatchRoutine run on the game context. That routine takes the match stage by
 * stage through NextStage and turns the result into messages and saved counts.
 */
#include "menu/MultiplayerPage.h"

#include <array>
#include <optional>
#include <string>

#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/OnlineMatches.h"
#include "persistence/OnlineRequests.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// One element's slide: opening moves it from `hidden` to `shown`, closing the other way. Only the
// moving coordinate is stored; the other is read from the element when the slide starts, so the
// layout decides it.
struct MpSlide {
    const char* path;
    float hidden;
    float shown;
    float seconds;
    // The title slides along y; the others along x.
    bool vertical = false;
};

// Opening and closing both walk this table, so one row is enough to make an element slide in and
// out. The slides start together and the durations spread out their ends: the title arrives after
// 0.25 s, the matchmaking button after 0.4 s, the last three after 0.7 s.
constexpr std::array<MpSlide, 8> kMpSlides{{
    {"Multiplayer/title", 30, -30, 0.25f, true},
    {"Multiplayer/matchmaking", -150, 150, 0.3f},
    {"Multiplayer/ButtonMatchmaking", -150, 150, 0.4f},
    {"Multiplayer/joint_friend", 150, -150, 0.5f},
    {"Multiplayer/JointFriend", 150, -150, 0.6f},
    {"Multiplayer/Dropdown", 150, -150, 0.7f},
    {"Multiplayer/friendCode", 150, -150, 0.7f},
    {"Multiplayer/createPrivate", 150, -260, 0.7f},
}};

// Steps of the divisor's growth, 0 to 1 in twentieths.
constexpr int kDivisorSteps = 20;

// The buttons that need the online service.
constexpr std::array<const char*, 5> kMatchButtons{
    "Multiplayer/ButtonMatchmaking", "Multiplayer/JointFriend", "Multiplayer/Dropdown",
    "Multiplayer/friendCode", "Multiplayer/createPrivate"};

// A service was given: ours (`--online URL`, remembered in the data folder), or one of the
// records' own switch and address.
bool OnlineServiceSetUp() {
    // Either source is enough, so this can be true while Matches() is null, when only the records'
    // switch and address are set. That is why the button methods still test the pointer.
    const PlayerRecords& records = PersistenData::records();
    return OnlineRequests::Matches() != nullptr ||
           (records.useServer && !records.serv_addr.empty());
}

// The match buttons wait while the menu is loading or asking the service, or a ranked match
// is being played; without a service they only say what online play needs.
bool MatchButtonsBlocked() {
    // More than a test: without a service it shows the yellow message itself, so a caller just
    // returns on true. In the busy cases below it blocks without a word.
    if (!OnlineServiceSetUp()) {
        AddMessColor(Language::Format("online_needs_service", {}), engine::Color::yellow());
        return true;
    }
    const OnlineMatches* matches = OnlineRequests::Matches();
    return ContextState::current().isLoading || PersistenData::records().checkingID ||
           (matches && matches->busy());
}

// The player's online games in the progress record, saved.
void CountOnlineGame(bool won) {
    // Without a progress record nothing is counted or saved. A draw or defeat raises only the
    // first number: 4 played and 2 won become 5 and 2.
    std::optional<GameData>& data = PersistenData::records().gameData;
    if (!data) return;
    ++data->onlGamesPlayed;
    if (won) ++data->onlGamesWon;
    PersistenData::SaveData();
}

// The outcome in the player's words: the opponent, the result and the rating, or for a
// friend's match the result alone.
std::string OutcomeText(const OnlineMatchOutcome& o) {
    // Any winner other than "ally" or "enemy" reads as a draw. The word becomes the end of a text
    // id, so a ranked "ally" gives online_victory and a friend's match online_friend_victory;
    // searching for the whole id will not lead here.
    const std::string result = o.winner == "ally"    ? "victory"
                               : o.winner == "enemy" ? "defeat"
                                                     : "draw";
    if (!o.ranked) return Language::Format("online_friend_" + result, {o.opponent});
    return Language::Format("online_" + result, {o.opponent, std::to_string(o.ratingBefore),
                                                 std::to_string(o.ratingAfter)});
}

// The next stage of the online match, waited for a frame at a time; none once the service
// is gone.
engine::Routine NextStage(std::optional<OnlineMatchOutcome>& outcome) {
    // Clears the stage before, or the loop would end at once with the old outcome. The caller
    // keeps `outcome` in its own routine while it awaits this one, so the reference stays good.
    outcome.reset();
    while (!outcome) {
        co_await engine::NextFrame{};
        // Asked for again after every frame, because the service can go away during the wait. The
        // outcome is then left empty, which is the caller's sign to stop.
        OnlineMatches* matches = OnlineRequests::Matches();
        if (!matches) co_return;
        outcome = matches->Poll();
    }
}

// Waits for the online match under the loading panel (with the text of `loadingId`); a match
// the service picked is fought in the game, and once its replay is judged the player is told
// how it ended. On the game context, which outlives the menu and the battle's map, so the
// panel always goes.
engine::Routine OnlineMatchRoutine(const char* loadingId) {
    // The panel covers only the wait for the first stage. LoadingFinish comes before the outcome
    // is tested, so the panel also goes when the service has vanished.
    ContextServices::Get().StartLoading(Language::Format(loadingId, {}));
    std::optional<OnlineMatchOutcome> outcome;
    co_await NextStage(outcome);
    ContextServices::Get().LoadingFinish();
    if (!outcome) co_return;
    // The second wait lasts through the battle, without the loading panel, and overwrites
    // `outcome`; the opponent's name and rating are therefore announced before it.
    if (outcome->stage == OnlineStage::toFight) {
        AddMessColor(Language::Format("online_opponent",
                                      {outcome->opponent, std::to_string(outcome->opponentRating)}),
                     engine::Color::white());
        if (OnlineMatches* matches = OnlineRequests::Matches()) matches->BeginBattle();
        co_await NextStage(outcome);
        if (!outcome) co_return;
    }
    // A separate test and not an else, so that a judging stage is handled whether it follows the
    // fight or comes first.
    if (outcome->stage == OnlineStage::judging) {
        AddMessColor(Language::Format("online_verifying", {}), engine::Color::gray());
        co_await NextStage(outcome);
        if (!outcome) co_return;
    }
    // The order of the tests from here on matters: a failure is reported before the code, the
    // verified flag or the winner is looked at.
    if (!outcome->ok) {
        AddMessColor(Language::Format("online_failed", {outcome->error}), engine::Color::red());
        engine::Log::Warning("The online match failed: " + outcome->error);
        co_return;
    }
    // A code means that a private match was made, so the routine ends here, before the tests that
    // concern a fought match.
    if (!outcome->code.empty()) {
        AddMessColor(Language::Format("online_private_code", {outcome->code}),
                     engine::Color::white());
        engine::Log::Info("Private match made: " + outcome->code);
        co_return;
    }
    // An unverified match leaves the records alone, since this return comes before
    // CountOnlineGame.
    if (!outcome->verified) {
        AddMessColor(Language::Format("online_not_counted", {outcome->reason}),
                     engine::Color::red());
        engine::Log::Warning("The online match was not counted: " + outcome->reason);
        co_return;
    }
    // Only ranked matches enter the saved counts; a friend's match is just told and logged.
    if (outcome->ranked) CountOnlineGame(outcome->winner == "ally");
    AddMessColor(Language::Format("online_verified", {}), engine::Color::green());
    AddMessColor(OutcomeText(*outcome), engine::Color::white());
    engine::Log::Info(std::string(outcome->ranked ? "Online match" : "Friend's match") +
                      " against " + outcome->opponent + ": " + outcome->winner + ", rating " +
                      std::to_string(outcome->ratingBefore) + " -> " +
                      std::to_string(outcome->ratingAfter));
}

}  // namespace

// Needs settings with a deployed army. That is tested before menuBusy, so the message about the
// missing army appears even while a menu is moving.
void MultiplayerPage::OpenMPMenu() {
    if (!PersistenData::records().settings ||
        PersistenData::records().settings->deployedArmy.empty()) {
        AddMessColor(Language::noArmyError(), engine::Color::white());
        return;
    }
    if (state().menuBusy) return;
    StartCoroutine(OpenMPMenuRoutine());
}

// Scales the divisor along y in 21 steps, i from 0 to 20, with a 0.01 s wait after each. Growing
// uses i / 20, so i = 5 gives 0.25; shrinking uses (20 - i) / 20, so the same i gives 0.75.
engine::Routine MultiplayerPage::GrowDivisor(bool grow) {
    engine::GameObject* divisor = Panel("Multiplayer/divisor");
    if (!divisor) co_return;
    // The object may be destroyed during a wait, so the loop tests this Ref before each use and
    // does not rely on the plain pointer.
    engine::Ref<engine::GameObject> target(divisor);
    if (grow) divisor->SetActive(true);
    for (int i = 0; i <= kDivisorSteps; ++i) {
        const int step = grow ? i : kDivisorSteps - i;
        if (!target) co_return;
        target->transform()->SetLocalScale(
            {1, static_cast<float>(step) / static_cast<float>(kDivisorSteps), 1});
        co_await engine::WaitForSeconds{0.01f};
    }
    if (!target) co_return;
    // After shrinking, the full scale is put back in the same step that switches the object off,
    // so it is not left flat while hidden.
    target->transform()->SetLocalScale({1, 1, 1});
    if (!grow) target->SetActive(false);
}

// Holds menuBusy from the first line to the last. The early exit for a missing panel clears it
// too, and any new exit has to do the same, or OpenMPMenu would go on refusing presses.
engine::Routine MultiplayerPage::OpenMPMenuRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotforward();
    co_await CloseCurrentMenu();
    // On the game context, which outlives the menu, so the check always ends.
    ContextServices::Get().StartRoutine(OnlineRequests::CheckMatchId(0));
    engine::GameObject* panel = Panel("Multiplayer");
    if (!panel) {
        engine::Log::Error("The menu has no \"Multiplayer\" panel");
        state().menuBusy = false;
        co_return;
    }
    panel->SetActive(true);
    state()._menuGUIType = menuGUIType::multiplayerMenu;
    // Read once, so that the notice and the buttons agree: offline the notice shows and the
    // buttons are disabled, with a service the reverse.
    const bool online = OnlineServiceSetUp();
    if (engine::GameObject* notice = Panel("Multiplayer/notice")) notice->SetActive(!online);
    for (const char* path : kMatchButtons)
        if (engine::GameObject* control = Panel(path))
            if (auto* selectable = control->GetComponent<engine::Selectable>())
                selectable->SetInteractable(online);
    FillRecentDropdown();
    engine::GameObject* back = Panel("Multiplayer/back");
    engine::RectTransform* backRect = RectOf(back);
    // Put at its hidden place now, because its own slide starts only after the divisor has grown.
    if (backRect) backRect->SetAnchoredPosition({-70, backRect->anchoredPosition().y});
    Select(back);
    for (const MpSlide& slide : kMpSlides) {
        engine::RectTransform* rect = RectOf(Panel(slide.path));
        if (!rect) continue;
        const engine::Vector2 at = rect->anchoredPosition();
        if (slide.vertical)
            StartSlide(rect, {at.x, slide.hidden}, {at.x, slide.shown}, slide.seconds);
        else
            StartSlide(rect, {slide.hidden, at.y}, {slide.shown, at.y}, slide.seconds);
    }
    co_await GrowDivisor(true);
    // Looked up afresh, since GrowDivisor has waited and the earlier pointer may no longer be
    // good.
    if (backRect = RectOf(Panel("Multiplayer/back")); backRect) {
        const float y = backRect->anchoredPosition().y;
        co_await DoElementMove(backRect, {-70, y}, {70, y}, 0.2f);
    }
    while (ContextState::current().isLoading) co_await engine::WaitForFixedUpdate{};
    // The match-id check started above can outlast the entry show, and the loading panel covers
    // the rest of it. Other loading has been waited out first, so this panel does not mix with
    // another one.
    if (PersistenData::records().checkingID) {
        ContextServices::Get().StartLoading({});
        while (PersistenData::records().checkingID) co_await engine::WaitForFixedUpdate{};
        ContextServices::Get().LoadingFinish();
    }
    state().menuBusy = false;
}

// Runs the slide table backwards, starting from the `shown` values and not from where the elements
// are at the moment. Nothing here sets menuBusy back to false; OpenMPMenuRoutine does that for
// itself at its end.
engine::Routine MultiplayerPage::CloseMPMenuRoutine() {
    state().menuBusy = true;
    ContextServices::Get().PlayOneShotbackward();
    for (const MpSlide& slide : kMpSlides) {
        engine::RectTransform* rect = RectOf(Panel(slide.path));
        if (!rect) continue;
        const engine::Vector2 at = rect->anchoredPosition();
        if (slide.vertical)
            StartSlide(rect, {at.x, slide.shown}, {at.x, slide.hidden}, slide.seconds);
        else
            StartSlide(rect, {slide.shown, at.y}, {slide.hidden, at.y}, slide.seconds);
    }
    co_await GrowDivisor(false);
    if (engine::RectTransform* back = RectOf(Panel("Multiplayer/back"))) {
        const float y = back->anchoredPosition().y;
        co_await DoElementMove(back, {-70, y}, 0.2f);
    }
    HideAllPanels();
}

void MultiplayerPage::RandomMatchMaking() {
    if (MatchButtonsBlocked()) return;
    ContextServices::Get().PlayOneShotforward();
    OnlineMatches* matches = OnlineRequests::Matches();
    // The routine, and with it the loading panel, starts only when Start() returns true, so a
    // refused start leaves no panel behind.
    if (matches && matches->Start())
        ContextServices::Get().StartRoutine(OnlineMatchRoutine("online_finding_match"));
}

// Takes the same path as RandomMatchMaking, but OnlineMatchRoutine ends as soon as the outcome
// carries a code to show the player.
void MultiplayerPage::CreatePrivateMatch() {
    if (MatchButtonsBlocked()) return;
    ContextServices::Get().PlayOneShotforward();
    OnlineMatches* matches = OnlineRequests::Matches();
    if (matches && matches->StartPrivate())
        ContextServices::Get().StartRoutine(OnlineMatchRoutine("creating_private_match"));
}

void MultiplayerPage::JoinFriendMatch() {
    if (MatchButtonsBlocked()) return;
    ContextServices::Get().PlayOneShotforward();
    engine::GameObject* field = Panel("Multiplayer/friendCode");
    auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    // A missing field, a missing InputField and an empty text all give an empty code, and so the
    // yellow prompt.
    const std::string code = input ? input->text() : "";
    if (code.empty()) {
        AddMessColor(Language::Format("online_enter_code", {}), engine::Color::yellow());
        return;
    }
    OnlineMatches* matches = OnlineRequests::Matches();
    if (!matches || !matches->Join(code)) return;
    ContextServices::Get().StartRoutine(OnlineMatchRoutine("online_joining_friend"));
}

// Builds the texts and recentSids_ in one loop, so that dropdown entry n, from 1 on, belongs to
// recentSids_[n - 1]. Two opponents give three texts, the prompt being the first, and two sids.
void MultiplayerPage::FillRecentDropdown() {
    engine::GameObject* control = Panel("Multiplayer/Dropdown");
    auto* dropdown = control ? control->GetComponent<engine::Dropdown>() : nullptr;
    if (!dropdown) return;
    const OnlineMatches* matches = OnlineRequests::Matches();
    const std::vector<RecentOpponent> recent =
        matches ? matches->RecentOpponents() : std::vector<RecentOpponent>{};
    recentSids_.clear();
    std::vector<std::string> texts{
        Language::Format(recent.empty() ? "online_recent_none" : "online_recent_pick", {})};
    for (const RecentOpponent& o : recent) {
        recentSids_.push_back(o.sid);
        texts.push_back(
            Language::Format(o.isFriend ? "online_recent_friend" : "online_recent_entry",
                             {o.name, std::to_string(o.rating)}));
    }
    dropdown->ClearOptions();
    dropdown->AddOptions(texts);
    // Set without notifying, so that going back to the prompt is not taken for a choice by the
    // player.
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
}

// Value 0 is the prompt, so it and anything below are ignored. Value 3 becomes index 2 in
// recentSids_, and it is read before the dropdown is reset.
void MultiplayerPage::RefreshFriendMatches() {
    engine::GameObject* control = Panel("Multiplayer/Dropdown");
    auto* dropdown = control ? control->GetComponent<engine::Dropdown>() : nullptr;
    if (!dropdown || dropdown->value() <= 0) return;
    const auto chosen = static_cast<std::size_t>(dropdown->value() - 1);
    // Back to the prompt, so the same player can be chosen again.
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
    // The range is tested first, so an index without a player ends quietly and does not bring up
    // the message from MatchButtonsBlocked.
    if (chosen >= recentSids_.size() || MatchButtonsBlocked()) return;
    ContextServices::Get().PlayOneShotforward();
    OnlineMatches* matches = OnlineRequests::Matches();
    if (matches && matches->Challenge(recentSids_[chosen]))
        ContextServices::Get().StartRoutine(OnlineMatchRoutine("online_joining_friend"));
}

}  // namespace zarnoth
