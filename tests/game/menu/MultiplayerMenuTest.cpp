/*
 * Clicks through the multiplayer page and checks which requests it sends, which matches it starts
 * and which messages it shows. Nothing goes over a network: the fixture's sender records each URL
 * and holds the callback until a test answers, and FakeMatches, plugged into the session's
 * OnlineLink, keeps a match running until a test calls End. A match test waits for InMenu, starts
 * a match, waits for the loading panel, ends the match, waits for the panel to go and then reads
 * the last message. The fake is a local of its test, so the link is set back to null at the end.
 */
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "core/SessionPart.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "localisation/Language.h"
#include "menu/MultiplayerPage.h"
#include "persistence/GameModeManager.h"
#include "persistence/OnlineMatches.h"
#include "persistence/OnlineRequests.h"

namespace menu_test {
namespace {

using zarnoth::CTools;
using zarnoth::MenuGui;
using zarnoth::PersistenData;
namespace OR = zarnoth::OnlineRequests;

class MultiplayerTest : public MenuTest {
  protected:
    // The sender keeps the callback and returns, so a request stays open until the test calls
    // pending. A further request would replace a callback not yet called. The lambda captures
    // this, so it is valid only as long as the fixture lives.
    void SetUp() override {
        MenuTest::SetUp();
        OR::Sender() = [this](const std::string& url,
                              std::function<void(std::string, std::string)> done) {
            sent.push_back(url);
            pending = std::move(done);
        };
    }
    // Both parts are needed: the page's flag is already set while a load or a request still holds
    // the menu busy, and the page ignores a private match call in that time.
    static bool InMenu() { return MenuGui::inMutiplayerMenu() && !MenuGui::state().menuBusy; }
    // Goes back through the page's own button and waits for the main menu, so that a test can
    // click b_mp again for a second opening.
    void Leave() {
        ASSERT_TRUE(Click("MenuGui/Multiplayer/back"));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    }
    std::vector<std::string> sent;
    std::function<void(std::string, std::string)> pending;
};

TEST_F(MultiplayerTest, WithTheServiceOffTheMenuOpensWithoutAskingAnything) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 5));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(CTools::state().isLoading);
    engine::GameObject* divisor = Ui("MenuGui/Multiplayer/divisor");
    EXPECT_TRUE(divisor->activeSelf());
    EXPECT_EQ(divisor->transform()->localScale(), engine::Vector3(1, 1, 1));
    // The positions are read only after this run, which gives the opening time to bring the page's
    // parts to their places.
    Run(0.8f);
    for (const auto& [path, x] : std::vector<std::pair<std::string, float>>{{"matchmaking", 150},
                                                                            {"JointFriend", -150},
                                                                            {"friendCode", -150},
                                                                            {"createPrivate", -260},
                                                                            {"back", 70}})
        EXPECT_EQ(Ui("MenuGui/Multiplayer/" + path)
                      ->GetComponent<engine::RectTransform>()
                      ->anchoredPosition()
                      .x,
                  x)
            << path;

    // Without a service the page says what online play needs and its match buttons are off.
    EXPECT_TRUE(Shown("MenuGui/Multiplayer/notice"));
    EXPECT_EQ(Ui("MenuGui/Multiplayer/notice")->GetComponent<engine::Text>()->text(),
              *zarnoth::Language::GetText("online_needs_service"));
    for (const char* button :
         {"ButtonMatchmaking", "JointFriend", "Dropdown", "friendCode", "createPrivate"})
        EXPECT_FALSE(Ui(std::string("MenuGui/Multiplayer/") + button)
                         ->GetComponent<engine::Selectable>()
                         ->interactable())
            << button;
    // Calls the page directly, since its buttons are off. This shows that the method refuses by
    // itself and says why in yellow, whatever the button's state.
    Menu().multiplayer().CreatePrivateMatch();
    EXPECT_EQ(CTools::state().ColorMessList.back().mess,
              *zarnoth::Language::GetText("online_needs_service"));
    EXPECT_EQ(CTools::state().ColorMessList.back().color, engine::Color::yellow());
    Menu().multiplayer().JoinFriendMatch();
    EXPECT_FALSE(zarnoth::GameModeManager::isMultiplayer()) << "no match without a service";
    Leave();
    EXPECT_FALSE(divisor->activeSelf());
}

TEST_F(MultiplayerTest, EachOpeningAsksForAMatchIdOnceAndWaitsForTheAnswer) {
    // With a service switched on and an address set, opening the page sends a request, where the
    // test above expects none.
    PersistenData::records().useServer = true;
    PersistenData::records().serv_addr = "https://example.invalid";
    // Two rounds show that each opening asks anew: sent holds 1 URL in the first and 2 in the
    // second, so the first answer is not reused.
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
        ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 5)) << opening;
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(opening));
        EXPECT_EQ(sent.back(), "https://example.invalid/ZRN/fnc_100.php?fnc=match_id&sid=0");
        EXPECT_TRUE(MenuGui::state().menuBusy) << "the menu waits for the answer";
        EXPECT_FALSE(Shown("MenuGui/Multiplayer")) << "under the loading panel";
        // The number of messages is compared, not the last text, because a call made while the
        // request is open must add no message at all.
        const std::size_t messages = CTools::state().ColorMessList.size();
        Menu().multiplayer().CreatePrivateMatch();
        EXPECT_EQ(CTools::state().ColorMessList.size(), messages)
            << "no private match while asking";
        // Frames go by with the request still unanswered, to show that waiting does not send it
        // again.
        Run(1);
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(opening)) << "asked once";
        ASSERT_TRUE(pending);
        // The exchange empties pending before the callback runs. The next round's
        // ASSERT_TRUE(pending) then proves that a new request came in, and a request made from
        // inside the callback would not be wiped out.
        std::exchange(pending, nullptr)("", "{}");
        ASSERT_TRUE(RunUntil([] { return InMenu(); }, 2));
        EXPECT_FALSE(CTools::state().isLoading);
        EXPECT_TRUE(Shown("MenuGui/Multiplayer"));
        EXPECT_FALSE(Shown("MenuGui/Multiplayer/notice")) << "a service is set up";
        EXPECT_TRUE(Ui("MenuGui/Multiplayer/createPrivate")
                        ->GetComponent<engine::Selectable>()
                        ->interactable());
        Leave();
    }
}

// Ranked matches as the game's program plays them, ended when the test says.
class FakeMatches : public zarnoth::OnlineMatches {
  public:
    // Counts the call before it looks at running, so refused calls are counted too. A test that
    // finds started unchanged knows that the page did not call at all, not merely that the call
    // was refused.
    bool Start() override {
        ++started;
        if (running) return false;
        running = true;
        return true;
    }
    // This, Join and Challenge record their own call and then go through Start, so they raise
    // started as well and return false while a match is running.
    bool StartPrivate() override {
        ++privates;
        return Start();
    }
    bool Join(const std::string& code) override {
        joined.push_back(code);
        return Start();
    }
    // Gives out an outcome once. Until End is called it returns nothing; then it clears both
    // flags, so the next poll is empty again and Start accepts a new match.
    std::optional<zarnoth::OnlineMatchOutcome> Poll() override {
        if (!ended) return std::nullopt;
        ended = false;
        running = false;
        return outcome;
    }
    bool busy() const override { return running; }
    void BeginBattle() override {}
    bool Challenge(std::uint64_t sid) override {
        challenged.push_back(sid);
        return Start();
    }
    std::vector<zarnoth::RecentOpponent> RecentOpponents() const override { return recent; }
    // Only stores the outcome. The match stays busy until the page's next Poll collects it, which
    // is why the tests run frames after this call.
    void End(zarnoth::OnlineMatchOutcome o) {
        outcome = std::move(o);
        ended = true;
    }

    int started = 0;
    int privates = 0;
    std::vector<std::string> joined;
    std::vector<std::uint64_t> challenged;
    std::vector<zarnoth::RecentOpponent> recent;
    bool running = false;
    bool ended = false;
    zarnoth::OnlineMatchOutcome outcome;
};

// Leaves code and ranked at their defaults; tests of private and friends' matches set those fields
// themselves.
zarnoth::OnlineMatchOutcome Outcome(bool ok, std::string error, std::string opponent,
                                    std::string winner, bool verified, std::string reason,
                                    std::int64_t before, std::int64_t after) {
    zarnoth::OnlineMatchOutcome o;
    o.ok = ok;
    o.error = std::move(error);
    o.opponent = std::move(opponent);
    o.winner = std::move(winner);
    o.verified = verified;
    o.reason = std::move(reason);
    o.ratingBefore = before;
    o.ratingAfter = after;
    return o;
}

TEST_F(MultiplayerTest, MatchmakingPlaysARankedMatchAndTellsTheOutcome) {
    FakeMatches matches;
    zarnoth::SessionPart<OR::OnlineLink>().matches = &matches;
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 5));
    const auto& messages = CTools::state().ColorMessList;
    const zarnoth::GameData& record = *PersistenData::records().gameData;
    // played and won are totals since the start of the test, not the change made by one case, so
    // the cases depend on their order. The language defaults to English, and only the last two
    // cases name another.
    struct Case {
        const char* what;
        zarnoth::OnlineMatchOutcome outcome;
        std::string message;
        engine::Color color;
        int played, won;
        zarnoth::LanguageType language = zarnoth::LanguageType::english;
    };
    // Verified results count as played and only a win raises won: win 1 and 1, defeat 2 and 1,
    // draw 3 and 1. The refused replays and the failed match leave both totals as they were, and
    // their messages are red.
    const Case cases[] = {
        {"a verified win", Outcome(true, "", "Bob", "ally", true, "", 1000, 1016),
         "Victory against Bob. Rating 1000 -> 1016", engine::Color::white(), 1, 1},
        {"a verified defeat", Outcome(true, "", "Eve", "enemy", true, "", 1016, 999),
         "Defeat against Eve. Rating 1016 -> 999", engine::Color::white(), 2, 1},
        {"a refused replay",
         Outcome(true, "", "Bob", "ally", false, "the replay does not end", 0, 0),
         "The match was not counted: the replay does not end", engine::Color::red(), 2, 1},
        {"the service gone",
         Outcome(false, "the online service at http://127.0.0.1:9 does not answer", "", "", false,
                 "", 0, 0),
         "The online match failed: the online service at http://127.0.0.1:9 does not answer",
         engine::Color::red(), 2, 1},
        {"a draw told in Italian", Outcome(true, "", "Bob", "timeout", true, "", 999, 1001),
         "Pareggio contro Bob. Punteggio 999 -> 1001", engine::Color::white(), 3, 1,
         zarnoth::LanguageType::italian},
        {"a refusal told in Russian",
         Outcome(true, "", "Bob", "ally", false, "the replay does not end", 0, 0),
         "Матч не засчитан: the replay does not end", engine::Color::red(), 3, 1,
         zarnoth::LanguageType::russian},
    };
    // The record may not start at zero, so the cases are checked against these starting values.
    const int playedBefore = record.onlGamesPlayed, wonBefore = record.onlGamesWon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zarnoth::Language::currentlanguage(c.language);
        const int started = matches.started;
        ASSERT_TRUE(Click("MenuGui/Multiplayer/ButtonMatchmaking"));
        EXPECT_EQ(matches.started, started + 1);
        ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 1));
        Run(1);
        EXPECT_TRUE(CTools::state().isLoading) << "the panel stays while the match is played";
        // Called directly while the panel is up. Since the fake also counts refused calls, an
        // unchanged count means the page held the second match back itself.
        Menu().multiplayer().RandomMatchMaking();
        EXPECT_EQ(matches.started, started + 1) << "no second match while one is played";
        matches.End(c.outcome);
        // By the time the loading panel goes, the outcome's message and the record's counts must
        // be in place, as they are read straight after.
        ASSERT_TRUE(RunUntil([] { return !CTools::state().isLoading; }, 2));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().mess, c.message);
        EXPECT_EQ(messages.back().color, c.color);
        EXPECT_EQ(record.onlGamesPlayed, playedBefore + c.played);
        EXPECT_EQ(record.onlGamesWon, wonBefore + c.won);
    }
    // The language is set through a static call and not kept in the fixture, so the last case's
    // Russian is put back to English here.
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::english);
    zarnoth::SessionPart<OR::OnlineLink>().matches = nullptr;
}

TEST_F(MultiplayerTest, PrivateMatchesShowTheirCodeAndFriendsMatchesMoveNoRating) {
    FakeMatches matches;
    zarnoth::SessionPart<OR::OnlineLink>().matches = &matches;
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 5));
    const auto& messages = CTools::state().ColorMessList;
    const zarnoth::GameData& record = *PersistenData::records().gameData;
    const int playedBefore = record.onlGamesPlayed;

    ASSERT_TRUE(Click("MenuGui/Multiplayer/createPrivate"));
    EXPECT_EQ(matches.privates, 1);
    ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 1));
    EXPECT_EQ(messages.back().mess, "Creating private match...");
    // Only ok and code are filled in, with no opponent or winner. The page then shows the code to
    // pass on instead of a result.
    zarnoth::OnlineMatchOutcome made;
    made.ok = true;
    made.code = "K7Q2ZD";
    matches.End(made);
    ASSERT_TRUE(RunUntil([] { return !CTools::state().isLoading; }, 2));
    EXPECT_EQ(messages.back().mess,
              "Your private match's code: K7Q2ZD. A friend enters it beside Join Friend.");

    // Join Friend asks for the code first, then plays the friend's match.
    ASSERT_TRUE(Click("MenuGui/Multiplayer/JointFriend"));
    // With the code field empty, the click must stop at the yellow prompt and never reach Join.
    // The second click, after SetText, hands over the text as it was entered.
    EXPECT_TRUE(matches.joined.empty());
    EXPECT_EQ(messages.back().mess, "Enter your friend's code first.");
    EXPECT_EQ(messages.back().color, engine::Color::yellow());
    Ui("MenuGui/Multiplayer/friendCode")->GetComponent<engine::InputField>()->SetText("AB12CD");
    ASSERT_TRUE(Click("MenuGui/Multiplayer/JointFriend"));
    EXPECT_EQ(matches.joined, std::vector<std::string>{"AB12CD"});
    ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 1));
    EXPECT_EQ(messages.back().mess, "Joining your friend's match...");
    zarnoth::OnlineMatchOutcome friendly = Outcome(true, "", "Bob", "ally", true, "", 1000, 1000);
    // With ranked false the message leaves out the rating and the played count stays put, although
    // the outcome is a verified win like the first case of the matchmaking test.
    friendly.ranked = false;
    matches.End(friendly);
    ASSERT_TRUE(RunUntil([] { return !CTools::state().isLoading; }, 2));
    EXPECT_EQ(messages.back().mess, "Victory against Bob in a friendly match.");
    EXPECT_EQ(record.onlGamesPlayed, playedBefore) << "a friend's match counts in no games";
    zarnoth::SessionPart<OR::OnlineLink>().matches = nullptr;
}

TEST_F(MultiplayerTest, TheDropdownListsRecentOpponentsAndFriendsAndChoosingOnePlaysThem) {
    FakeMatches matches;
    zarnoth::SessionPart<OR::OnlineLink>().matches = &matches;
    const auto& messages = CTools::state().ColorMessList;
    auto* dropdown = Ui("MenuGui/Multiplayer/Dropdown")->GetComponent<engine::Dropdown>();
    // Reads the options afresh at each call, because they change between one opening of the page
    // and the next.
    auto texts = [dropdown] {
        std::vector<std::string> out;
        for (const auto& option : dropdown->options) out.push_back(option.text);
        return out;
    };
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 5));
    EXPECT_EQ(texts(), std::vector<std::string>{"No recent opponents yet"});
    Leave();

    // Set while the page is closed; the next opening picks it up. The fields used below are the id
    // sent to Challenge, the name, the rating and the friend mark, so Eve reads "Eve (friend,
    // 990)" and Bob "Bob (1016)".
    matches.recent = {{41, "Bob", 1016, false}, {7, "Eve", 990, true}};
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 5));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Recent opponents and friends...", "Bob (1016)",
                                                 "Eve (friend, 990)"}));
    ASSERT_TRUE(Click("MenuGui/Multiplayer/Dropdown"));
    // Option 0 is the prompt, so the opponents start at 1: item 2 is the second entry of recent,
    // Eve, and the challenge must carry her id, 7.
    ASSERT_TRUE(Click("Dropdown List/Item 2"));
    EXPECT_EQ(matches.challenged, std::vector<std::uint64_t>{7});
    EXPECT_EQ(dropdown->value(), 0) << "back to the prompt";
    ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 1));
    EXPECT_EQ(messages.back().mess, "Joining your friend's match...");
    zarnoth::OnlineMatchOutcome friendly = Outcome(true, "", "Eve", "enemy", true, "", 1000, 1000);
    friendly.ranked = false;
    matches.End(friendly);
    ASSERT_TRUE(RunUntil([] { return !CTools::state().isLoading; }, 2));
    EXPECT_EQ(messages.back().mess, "Defeat against Eve in a friendly match.");
    zarnoth::SessionPart<OR::OnlineLink>().matches = nullptr;
}

TEST_F(MultiplayerTest, AnOpeningDuringALoadWaitsForItsEnd) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    // The load starts right after the click, before any wait for the page. The page's flag is set
    // during the load, but menuBusy holds until LoadingFinish, and two frames later the menu is
    // free.
    CTools::StartLoading();
    Run(2);
    EXPECT_TRUE(MenuGui::inMutiplayerMenu());
    EXPECT_TRUE(MenuGui::state().menuBusy);
    Menu().multiplayer().CreatePrivateMatch();
    // The list may have no entry yet, so emptiness is tested first; back() on an empty vector is
    // undefined.
    EXPECT_TRUE(CTools::state().ColorMessList.empty() ||
                CTools::state().ColorMessList.back().mess != "Creating private match...");
    CTools::LoadingFinish();
    Step(2);
    EXPECT_FALSE(MenuGui::state().menuBusy);
}

TEST_F(MultiplayerTest, WithoutAnArmyTheMenuStaysShut) {
    // The army is emptied before the click, since the opening is what checks for it. The run that
    // follows gives the page time to open, so finding the main menu still there means that the
    // opening was refused.
    PersistenData::records().settings->deployedArmy.clear();
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    Run(1);
    EXPECT_TRUE(MainMenuOpen());
    EXPECT_EQ(CTools::state().ColorMessList.back().mess, zarnoth::Language::noArmyError());
    EXPECT_EQ(CTools::state().ColorMessList.back().color, engine::Color::white());
}

}  // namespace
}  // namespace menu_test
