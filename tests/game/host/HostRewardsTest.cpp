// The rewards of watched videos in the running game: the main menu's reward buttons with a
// scripted host, the desktop host's break, and the invincibility of a battle unit.

#include <cstdint>
#include <set>
#include <string>

#include "../battle/BattleFixture.h"
#include "../menu/MenuFixture.h"
#include "ScriptedHost.h"
#include "army/DailyOffer.h"
#include "battle/AnimalDeternalBuff.h"
#include "catalogue/SpeciesTable.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "host/AdButtons.h"
#include "host/Advertisment.h"
#include "host/RewardLimits.h"
#include "input/Player.h"
#include "localisation/Language.h"

namespace host_test {
namespace {

using menu_test::MenuTest;
using zarnoth::Advertisment;
using zarnoth::AndroidTool;
using zarnoth::MenuGui;
using zarnoth::PersistenData;

constexpr int kVideo = static_cast<int>(zarnoth::AndroidToolEnum::VideoClick);

// Sums the animals over all records, so a test that expects no grant also notices an animal of
// some other species.
int OwnedInAll() {
    int n = 0;
    for (const auto& entry : PersistenData::records().myAnimals) n += entry._count;
    return n;
}

// The menu with a scripted host behind the bridge.
class ScriptedRewardsTest : public MenuTest {
  protected:
    void SetUp() override {
        // Calls the base of MenuTest's set-up and repeats the remaining steps here, because the
        // game has to be booted with this fixture's host.
        GameTest::SetUp();
        SeedPlayer();
        std::string error;
        ASSERT_TRUE(engine::InstallRuntime(*engine, {}, runtime, error)) << error;
        zarnoth::BootGame(host);
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 10));
        // A fixed start for the sums in the tests: one coin reward makes 30 + 100 = 130.
        PersistenData::records().gameData->SP = 30;
    }
    // Takes the animal the get-animal show offers and waits for the main menu.
    void KeepOfferedAnimal() {
        // The show takes some frames to open, so its button must be visible before it can be
        // clicked.
        ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 10));
        Run(0.3f);
        ASSERT_TRUE(Click("MenuGui/statistics/add2"));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 10));
    }
    // Loads the menu scene again: everything of the old one is gone.
    void ChangeScene() {
        // This reference turns false when the old menu is destroyed. Without it the wait below
        // could end at once on the old menu, which is still open when the load is requested.
        engine::Ref<MenuGui> old(MenuGui::instance());
        zarnoth::CTools::LoadLevelAsync("menu");
        ASSERT_TRUE(RunUntil([&] { return !old && MenuGui::instance() && MainMenuOpen(); }, 15));
    }
    ScriptedHost host;
};

TEST_F(ScriptedRewardsTest, TheCoinButtonAddsAHundredSPShowsThemAndSaves) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    ASSERT_TRUE(Shown("MenuGui/MainMenu/ADCoin"));
    ASSERT_TRUE(Shown("MenuGui/MainMenu/ADAnimal"));
    // The host answers inside the click, so the SP can be checked without running a frame. Only
    // the label needs the Step further down.
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    EXPECT_EQ(host.calls.back(), (ScriptedHost::Request{"GameVideo1", "1"}));
    EXPECT_TRUE(engine::Log::Contains("Ad reward: SP for a video"));
    EXPECT_EQ(PersistenData::records().gameData->SP, 130);
    EXPECT_EQ(PersistenData::ReadGameData().SP, 130) << "saved at once";
    Step();
    EXPECT_EQ(Ui("MenuGui/MainMenu/money/amount")->GetComponent<engine::Text>()->text(), "130");
}

TEST_F(ScriptedRewardsTest, UnwatchedAndWronglyAnsweredVideosGrantNothing) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    host.answer = ScriptedHost::Answer::none;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    Run(1);
    // Both clicks reached the host, so the unchanged SP comes from the missing answers and not
    // from a dead button.
    EXPECT_EQ(host.VideoRequests(), 2);
    EXPECT_EQ(PersistenData::records().gameData->SP, 30);

    host.answer = ScriptedHost::Answer::unknownKind;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    EXPECT_TRUE(engine::Log::Contains("AdSuccessCallBack 99: no reward is registered"));
    EXPECT_EQ(PersistenData::records().gameData->SP, 30);

    // Two requests, then their answers: the one waiting request pays once.
    host.answer = ScriptedHost::Answer::later;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    // The first call delivers the one held "1" and empties the list, so the second delivers
    // nothing. The message sent by hand is the repeated answer that must be refused: 30 + 100 =
    // 130 and no more.
    host.AnswerHeld();
    host.AnswerHeld();
    engine::SendMessage("AndroidObj", "AdSuccessCallBack", "1");
    EXPECT_EQ(PersistenData::records().gameData->SP, 130);
    EXPECT_EQ(PersistenData::ReadGameData().SP, 130);
}

TEST_F(ScriptedRewardsTest, TheAnimalButtonOffersTheSpeciesOfTheDayAndTheShowHandsItOver) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    auto* button = Ui("MenuGui/MainMenu/ADAnimal")->GetComponent<zarnoth::ADAnimal>();
    ASSERT_TRUE(button);
    const int n = zarnoth::SpeciesTable::Count();
    ASSERT_EQ(n, 35);
    const int day = zarnoth::DailyOffer::DayOfYear();
    bool ofTheDay = false;
    // The species is one of five, n / 5 = 7 apart, wrapped at 35. On day 100 these are 30, 2, 9,
    // 16 and 23. The test accepts any of them because the button picks one by itself.
    for (int a = 0; a < 5; ++a) ofTheDay = ofTheDay || button->index == (day + a * (n / 5)) % n;
    EXPECT_TRUE(ofTheDay) << "species " << button->index << " on day " << day;
    // Species and count are read before the requests, so the comparison at the end measures this
    // one reward.
    const int species = button->index;
    const int owned = PersistenData::GetOwnedCount(species, species);

    // A coin request, then the animal request: one answer grants the animal only.
    host.answer = ScriptedHost::Answer::later;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADAnimal"));
    // The request leaves its species here as text, and the reward reads it when the answer comes.
    EXPECT_EQ(Advertisment::rewards()._index, std::to_string(species));
    EXPECT_TRUE(engine::Log::Contains("Ad reward: an animal for a video"));
    // Two answers are held, one for each click. The first grants the animal, whose callback
    // replaced the coin's, and the second finds no request waiting.
    host.AnswerHeld();
    EXPECT_TRUE(engine::Log::Contains("Ad reward: the new animal is shown"));
    KeepOfferedAnimal();
    EXPECT_EQ(PersistenData::GetOwnedCount(species, species), owned + 1);
    EXPECT_EQ(PersistenData::records().gameData->SP, 30) << "no SP with the animal, and none paid";
    EXPECT_EQ(PersistenData::ReadGameData().SP, 30);
}

TEST_F(ScriptedRewardsTest, TheAnimalOfTheDayIsOneOfFiveASeventhOfTheCatalogueApart) {
    // Day 10 of the year with 35 species: 10, 17, 24, 31 or 3.
    engine::SystemInfo::SetDateProvider([] { return engine::LocalDate{2026, 1, 10}; });
    auto* button = Ui("MenuGui/MainMenu/ADAnimal")->GetComponent<zarnoth::ADAnimal>();
    std::set<int> seen;
    // If the five species are drawn evenly, 60 draws miss one of them with a chance below 1 in
    // 100,000. The value 3 is the wrapped one: 10 + 4 * 7 = 38, and 38 - 35 = 3.
    for (int i = 0; i < 60; ++i) {
        button->Show();
        seen.insert(button->index);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 10, 17, 24, 31}));
}

TEST_F(ScriptedRewardsTest, ALateAnswerAfterASceneChangePaysSPButFindsNoAnimalShow) {
    host.answer = ScriptedHost::Answer::later;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    ChangeScene();
    // Read after the scene change, so whatever the reload did to the SP is not counted as part of
    // the reward.
    const int sp = PersistenData::records().gameData->SP;
    host.AnswerHeld();
    EXPECT_EQ(PersistenData::records().gameData->SP, sp + 100) << "the bridge outlives the scene";
    EXPECT_EQ(PersistenData::ReadGameData().SP, sp + 100);

    const int owned = OwnedInAll();
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADAnimal"));
    ChangeScene();
    // Cleared so that the expected line can come from the late answer alone.
    engine::Log::ClearCapture();
    host.AnswerHeld();
    EXPECT_TRUE(engine::Log::Contains("no menu to hand the animal to"));
    // Gives a show that was started by mistake time to appear and hand over its animal. The busy
    // flag must stay false as well, or the new menu would be left waiting for a show that never
    // runs.
    Run(3);
    EXPECT_EQ(OwnedInAll(), owned);
    EXPECT_FALSE(MenuGui::state().menuBusy);
}

TEST_F(ScriptedRewardsTest, AnAnimalRewardOutsideTheCatalogueGrantsNothingAndCostsNothing) {
    // The button is set by hand, so a refusal below is due to the index and not to a missing
    // button.
    Advertisment::rewards().animalButton =
        Ui("MenuGui/MainMenu/ADAnimal")->GetComponent<zarnoth::ADAnimal>();
    // With 35 species the valid indices are 0 to 34, so -1 and 35 lie just outside on either side.
    // The other two are not numbers at all.
    for (const char* index : {"-1", "35", "deer", ""}) {
        engine::Log::ClearCapture();
        Advertisment{}.GetAnimalB(index);
        EXPECT_TRUE(engine::Log::Contains("names no species")) << index;
    }
    Run(2);
    EXPECT_EQ(PersistenData::records().gameData->SP, 30)
        << "-1 must not become a paid random animal";
    EXPECT_FALSE(MenuGui::state().menuBusy);
}

// The game as the player runs it, with the desktop host.
class DesktopHostTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Set because the tests compare labels with their English text.
        zarnoth::Language::currentlanguage(zarnoth::LanguageType::english);
    }
    // Real seconds: the game's clock stands still during a break.
    template <class Done>
    bool RunRealUntil(Done done, float limit) {
        // The limit is measured in unscaled time: with the time scale at 0, a limit in game time
        // would never run out and a stuck break would hang the test.
        const float end = engine::Time::unscaledTime() + limit;
        while (!done()) {
            if (engine::Time::unscaledTime() > end) return false;
            Step();
        }
        return true;
    }
    void RunReal(float seconds) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost one more frame. The limit lies a second beyond the target, so the condition ends
        // the wait and not the limit.
        const float end = engine::Time::unscaledTime() + seconds;
        RunRealUntil([end] { return engine::Time::unscaledTime() >= end - 1e-4f; }, seconds + 1);
    }
    // A missing element and one without a text both give an empty string, so a wrong path shows up
    // as a failed comparison and not as a crash.
    static std::string Label(const std::string& path) {
        engine::GameObject* element = Ui(path);
        auto* text = element ? element->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
};

TEST_F(DesktopHostTest, CoinButtonBreakCountDownThenAHundredSPKeptAfterARestart) {
    const int sp = PersistenData::records().gameData->SP;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    ASSERT_TRUE(Shown("HostPanels/breakPanel"));
    EXPECT_EQ(Label("HostPanels/breakPanel/window/reward"), "Your reward: +100 SP");
    EXPECT_EQ(Label("HostPanels/breakPanel/window/count"), "5");
    // Of 5 seconds 2.5 are left, shown as 3 because the count rounds up. The wait for the end then
    // needs about 2.5 more and has a limit of 4.
    RunReal(2.5f);
    EXPECT_EQ(Label("HostPanels/breakPanel/window/count"), "3");
    EXPECT_EQ(PersistenData::records().gameData->SP, sp) << "nothing before the count-down ends";
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game holds still during the break";
    ASSERT_TRUE(RunRealUntil([] { return !Shown("HostPanels/breakPanel"); }, 4));
    EXPECT_EQ(PersistenData::records().gameData->SP, sp + 100);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(zarnoth::CTools::state().isPaused);
    Step();
    EXPECT_EQ(Label("MenuGui/MainMenu/money/amount"), std::to_string(sp + 100));

    // The SP must now come from the saved data, and the label must be filled from it as well.
    Restart();
    EXPECT_EQ(PersistenData::records().gameData->SP, sp + 100);
    EXPECT_EQ(Label("MenuGui/MainMenu/money/amount"), std::to_string(sp + 100));
}

// A break costs nothing, so each reward has a cool-down and a daily cap, shown on its button;
// its uses outlive a restart, and a clock set back does not reopen it.
TEST_F(DesktopHostTest, TheCoinRewardsLimitHoldsAcrossARestartAndAClockSetBack) {
    // Static, so that the clock's lambda can read it without capturing anything. The test moves
    // the time by hand, which makes the count-downs below exact to the second.
    static std::int64_t now = 1'700'000'000;
    engine::SystemInfo::SetClockProvider([] { return now; });
    // Puts the real clock back on leaving the test, also when a failed ASSERT returns early.
    struct ClockBack {
        ~ClockBack() { engine::SystemInfo::SetClockProvider(nullptr); }
    } realClockAfter;
    const zarnoth::RewardRule rule = zarnoth::RewardLimits::Rule(zarnoth::LimitedReward::coin);
    auto coin = [] { return Label("MenuGui/MainMenu/ADCoin/Text"); };
    auto pressable = [] {
        return Ui("MenuGui/MainMenu/ADCoin")->GetComponent<engine::Button>()->interactable();
    };
    Step();
    EXPECT_EQ(coin(), "+100 SP\n" + std::to_string(rule.perDay) + " left");

    const int sp = PersistenData::records().gameData->SP;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    ASSERT_TRUE(RunRealUntil([] { return !Shown("HostPanels/breakPanel"); }, 7));
    EXPECT_EQ(PersistenData::records().gameData->SP, sp + 100);
    Step();
    EXPECT_EQ(coin(), "+100 SP\nin 10:00");
    EXPECT_FALSE(pressable());
    // Calls what lies behind the button directly, past its disabled state: the limit has to hold
    // there too, with a message to the player in place of a break.
    Advertisment::ShowVideoAdWhileBtnCoinClicked();
    EXPECT_FALSE(Shown("HostPanels/breakPanel")) << "no break while cooling down";
    EXPECT_EQ(zarnoth::CTools::state().ColorMessList.back().mess,
              "This reward opens again in 10:00.");

    // Nine of the ten minutes pass while the game restarts, so 10:00 - 9:00 = 1:00 must remain.
    now += 9 * 60;
    Restart();
    // Chosen again after the restart because the labels are compared in English.
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::english);
    Step();
    EXPECT_EQ(coin(), "+100 SP\nin 1:00") << "a restart keeps the cool-down";
    EXPECT_FALSE(pressable());

    // The clock now stands before the last reward. The time left is shown as the full ten minutes,
    // not as three days and more.
    now -= 3 * zarnoth::kRewardDaySeconds;
    Step();
    EXPECT_EQ(coin(), "+100 SP\nin 10:00")
        << "a clock set back reads as the last reward's time: nothing reopens";
    EXPECT_FALSE(pressable());
    // Undoes the three days and adds the missing minute. Since the reward 9 * 60 + 60 = 600
    // seconds have passed, so the cool-down is just over, while the use still counts against the
    // day.
    now += 3 * zarnoth::kRewardDaySeconds + 60;
    Step();
    EXPECT_EQ(coin(), "+100 SP\n" + std::to_string(rule.perDay - 1) + " left");
    EXPECT_TRUE(pressable());

    // The rest of the day's takes, each after its cool-down; then the day is closed.
    for (int take = 2; take <= rule.perDay; ++take) {
        Advertisment::ShowVideoAdWhileBtnCoinClickedCallBack();
        now += rule.coolDownSeconds;
    }
    Step();
    EXPECT_EQ(PersistenData::records().gameData->SP, sp + 100 * rule.perDay);
    // The day runs from the first take and not from midnight. Ten minutes passed before the loop
    // and one cool-down in each of its perDay - 1 rounds; with perDay at 5 that would be 600 + 4 *
    // 600 = 3000 seconds gone.
    const std::int64_t dayLeft =
        zarnoth::kRewardDaySeconds - (10 * 60 + (rule.perDay - 1) * rule.coolDownSeconds);
    EXPECT_EQ(coin(), "+100 SP\nin " + zarnoth::RewardLimits::Duration(dayLeft));
    EXPECT_FALSE(pressable());
    // Lands exactly on the end of the day, where the full number of uses must already be back.
    now += dayLeft;
    Step();
    EXPECT_EQ(coin(), "+100 SP\n" + std::to_string(rule.perDay) + " left") << "a new day";
}

TEST_F(DesktopHostTest, ClosingTheBreakEarlyGivesNothing) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    const int sp = PersistenData::records().gameData->SP;
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADAnimal"));
    ASSERT_TRUE(Shown("HostPanels/breakPanel"));
    // Read while the break is open, since the label has to name the very species the button
    // offers.
    const int species = Ui("MenuGui/MainMenu/ADAnimal")->GetComponent<zarnoth::ADAnimal>()->index;
    EXPECT_EQ(Label("HostPanels/breakPanel/window/reward"),
              "Your reward: a new animal: " +
                  zarnoth::Language::GetAnimalName(static_cast<zarnoth::animalName>(species)));
    // Two of the five seconds, so the break is closed well before its reward is due.
    RunReal(2);
    EXPECT_FALSE(zarnoth::CTools::state().guiState) << "no unit labels over the break";
    ASSERT_TRUE(Click("HostPanels/breakPanel/window/close"));
    EXPECT_FALSE(Shown("HostPanels/breakPanel"));
    EXPECT_TRUE(zarnoth::CTools::state().guiState);
    const int owned = OwnedInAll();
    // Longer than the three seconds that were left, so a count-down still running after the close
    // would have paid by now.
    Run(6);
    EXPECT_FALSE(engine::Log::Contains("Ad reward: the new animal is shown"));
    EXPECT_EQ(OwnedInAll(), owned);
    EXPECT_EQ(PersistenData::records().gameData->SP, sp);
    EXPECT_TRUE(MainMenuOpen());
}

TEST_F(DesktopHostTest, ASceneChangeEndsTheBreakUnansweredAndLetsTheGameGo) {
    const int sp = PersistenData::records().gameData->SP;
    engine::Ref<MenuGui> old(MenuGui::instance());
    ASSERT_TRUE(Click("MenuGui/MainMenu/ADCoin"));
    RunReal(1);
    zarnoth::CTools::LoadLevelAsync("menu");
    // Waits in real seconds because the break stopped the game's clock, and the scene must change
    // in spite of that.
    ASSERT_TRUE(RunRealUntil([&] { return !old && MenuGui::instance() && MainMenuOpen(); }, 15));
    // Six seconds cover the whole count-down, so an answer from the old break would show in the
    // SP. Time scale and pause flag are checked too, as the break had set them and never reached
    // its own end.
    RunReal(6);
    EXPECT_EQ(PersistenData::records().gameData->SP, sp) << "no answer from a break that is gone";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(zarnoth::CTools::state().isPaused);
}

TEST_F(DesktopHostTest, ServiceCallsOpenPanelsAndAdvertisementsShowNothing) {
    AndroidTool& bridge = AndroidTool::single();
    // None of these calls may open a panel. They run one after another without a check between, so
    // a failure below does not tell which of them opened it.
    for (void (AndroidTool::*call)() :
         {&AndroidTool::Ad2Func, &AndroidTool::Ad3Func, &AndroidTool::AdBanner,
          &AndroidTool::TimerAD, &AndroidTool::ExitCallBack, &AndroidTool::DeleteAllAD,
          &AndroidTool::MoreGame})
        (bridge.*call)();
    EXPECT_FALSE(Shown("HostPanels/breakPanel"));
    EXPECT_FALSE(Shown("HostPanels/privacyPanel"));
    EXPECT_FALSE(Shown("HostPanels/servicePanel"));

    bridge.ShowYs();
    ASSERT_TRUE(Shown("HostPanels/privacyPanel"));
    const std::string privacy = Label("HostPanels/privacyPanel/window/text");
    EXPECT_NE(privacy.find("local files only"), std::string::npos) << privacy;
    EXPECT_NE(privacy.find("While the online service is off, no data is sent"), std::string::npos);
    ASSERT_TRUE(Click("HostPanels/privacyPanel/window/close"));
    EXPECT_FALSE(Shown("HostPanels/privacyPanel"));

    bridge.KeFu();
    ASSERT_TRUE(Shown("HostPanels/servicePanel"));
    // The panel has to name the data folder in use, which here is the test's own.
    EXPECT_NE(Label("HostPanels/servicePanel/window/text").find(dataDir.string()),
              std::string::npos);

    bridge.IniVersion();
    // The desktop host reports "Other", a channel for which UpdateVersion shows neither service
    // button.
    EXPECT_EQ(bridge.GetVersion(), "Other");
    EXPECT_EQ(engine::Preferences::GetString("VersionNum"), "Other");
}

// The invincibility reward in battle.
class InvincibilityRewardTest : public zarnoth::battle_test::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Puts the scripted host in place for the battle. The tests below call the reward itself,
        // so no request and no answer are involved.
        AndroidTool::single().SetHost(&host);
    }
    ScriptedHost host;
};

TEST_F(InvincibilityRewardTest, TheControlledUnitIsInvincibleWithItsEffect) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    zarnoth::AnimalBody* attacker = Unit(0, 1, zarnoth::factionType::enemy);
    zarnoth::AnimalBody* mine = Unit(1, 0, zarnoth::factionType::ally);
    auto* player = engine::GameObject::Create("Player")->AddComponent<zarnoth::Player>();
    // The reward goes to the unit selected here, not to every unit of its side.
    player->UpdateSelectedAnimalBody(mine);

    Advertisment::GetWudiBack();
    EXPECT_TRUE(engine::Log::Contains("Ad reward: 20 s of invincibility for a video"));
    auto* buff = mine->GetComponent<zarnoth::AnimalDeternalBuff>();
    ASSERT_TRUE(buff);
    EXPECT_EQ(buff->time, 20);
    ASSERT_TRUE(buff->effect);
    EXPECT_EQ(buff->effect->transform()->parent(), mine->transform());
    // Life is read before the blow, so the test covers both the damage reported, 0, and the life
    // really left.
    const int life = mine->life();
    EXPECT_EQ(mine->injure(*attacker), 0);
    EXPECT_EQ(mine->life(), life);
    EXPECT_FALSE(attacker->GetComponent<zarnoth::AnimalDeternalBuff>());
}

TEST_F(InvincibilityRewardTest, WithNoControlledUnitNothingIsGranted) {
    zarnoth::AnimalBody* unit = Unit(1, 0, zarnoth::factionType::ally);
    // A player exists but has no unit selected, so the refusal is about the unit and not about a
    // missing player.
    engine::GameObject::Create("Player")->AddComponent<zarnoth::Player>();
    Advertisment::GetWudiBack();
    EXPECT_TRUE(engine::Log::Contains("no unit under the player's control"));
    EXPECT_FALSE(unit->GetComponent<zarnoth::AnimalDeternalBuff>());
    // Checks the effect as well as the buff, so that no stray effect object is left in the scene.
    EXPECT_FALSE(engine::GameObject::Find("DeternalEffect"));
}

}  // namespace
}  // namespace host_test
