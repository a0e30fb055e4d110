/*
 * Plays the campaign menu as a user would: it opens the single-player panel, reads the rows,
 * clicks them and lets the engine run until a condition holds or time is up. Progress is set in
 * PersistenData::records() before the panel opens, because the rows depend on it. From there the
 * tests follow a day into its story and battle and back to the menu, checking rewards, saved
 * progress, random missions and the epilogue. LevelStarter::launch(), GameModeManager::match() and
 * CTools::state() are shared static state, through which the tests see what a press has done.
 */
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "army/AnimalPlacer.h"
#include "battle/CToolsBattle.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"
#include "modes/CampaignContent.h"
#include "modes/LevelStarter.h"
#include "persistence/GameModeManager.h"

namespace menu_test {
namespace {

using zarnoth::CTools;
using zarnoth::GameModeManager;
using zarnoth::LevelStarter;
using zarnoth::LevelStarterRandom;
using zarnoth::MenuGui;
using zarnoth::PersistenData;

class CampaignMenuTest : public MenuTest {
  protected:
    // ASSERT_TRUE can only be used in a function returning void, and a failure leaves this helper
    // alone; the calling test still goes on.
    void OpenSP() {
        ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sp", MenuGui::menuGUIType::singleplayerMenu));
        // Gives the opened panel some more running time before a test reads or clicks its rows.
        Run(0.6f);
    }
    // Returns the visible campaign days from top to bottom, so index 0 is the newest. The pointers
    // belong to the menu that is open now; call this again after a scene change.
    static std::vector<LevelStarter*> ShownDays() {
        std::vector<LevelStarter*> days;
        engine::Transform* content =
            Ui("MenuGui/Singleplayer/Scroll/Viewport/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            auto* starter = row->GetComponent<LevelStarter>();
            // LevelStarterRandom derives from LevelStarter, so the lookup above finds random
            // missions in the list as well; the cast keeps them out of the days. Rows that are
            // switched off do not count as shown.
            if (starter && row->activeSelf() && !dynamic_cast<LevelStarterRandom*>(starter))
                days.push_back(starter);
        }
        return days;
    }
    static std::string Label(engine::GameObject* row, const char* child) {
        engine::Transform* t = row->transform()->Find(child);
        return t ? t->gameObject()->GetComponent<engine::Text>()->text() : "<none>";
    }
};

TEST_F(CampaignMenuTest, ANewPlayerSeesDayOneWithItsTypeWavesAndReward) {
    OpenSP();
    const auto days = ShownDays();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]->levelIndex, 1);
    EXPECT_EQ(Label(days[0]->gameObject(), "Text"), zarnoth::Language::GetMissionName(1));
    EXPECT_NE(Label(days[0]->gameObject(), "info").find(zarnoth::Language::wavesText()),
              std::string::npos);
    const std::string reward = zarnoth::Language::rewardText() + ": ";
    EXPECT_NE(Label(days[0]->gameObject(), "info").find(reward + "80 SP"), std::string::npos)
        << "a prize of 8 pays 80 SP";
    auto* random = Ui("MenuGui/Singleplayer/randomMission")->GetComponent<LevelStarterRandom>();
    const std::string randomInfo = Label(random->gameObject(), "info");
    // The label has to show the values actually drawn, with no question mark left in place of an
    // unknown one.
    EXPECT_EQ(randomInfo.find('?'), std::string::npos) << randomInfo;
    EXPECT_EQ(randomInfo, random->GetInfoText()) << "its real type, waves and reward";
    // Prizes are shown times ten, so a prize of 6 would read "60 SP".
    EXPECT_NE(randomInfo.find(reward + std::to_string(random->GetWinPrize() * 10) + " SP"),
              std::string::npos)
        << randomInfo;
}

// A random mission is drawn once: the panel shows the same one at every opening and after a
// restart, until it is played.
TEST_F(CampaignMenuTest, TheRandomMissionStaysTheSameWhileOfferedAndAcrossARestart) {
    PersistenData::records().gameData->CampaignProgresses(16);
    OpenSP();
    // Each entry's name and info, and its waves, in entry order.
    auto offered = [] {
        // Slots are filled by the entry's own number, not by the order of the search, so two
        // snapshots can be compared directly. A number outside 0 to 2 makes at() throw, and an
        // entry that is not found leaves an empty slot, which fails the checks below.
        std::vector<std::pair<std::string, std::vector<zarnoth::Ondata>>> shown(3);
        for (LevelStarterRandom* entry :
             Ui("MenuGui")->GetComponentsInChildren<LevelStarterRandom>(true))
            shown.at(static_cast<std::size_t>(entry->entry)) = {
                Label(entry->gameObject(), "Text") + "|" + Label(entry->gameObject(), "info"),
                entry->waves};
        return shown;
    };
    const auto first = offered();
    using zarnoth::Language;
    // The snapshot joins name and info with a bar, so the part before the bar is the name alone.
    EXPECT_EQ(first[0].first.substr(0, first[0].first.find('|')), Language::randomMatch());
    EXPECT_EQ(first[1].first.substr(0, first[1].first.find('|')),
              Language::Format("random_mission_named", {*Language::GetText("air")}))
        << "Random mission: Air";
    EXPECT_EQ(first[2].first.substr(0, first[2].first.find('|')),
              Language::Format("random_mission_named", {*Language::GetText("fire")}));
    for (const auto& [labels, waves] : first) EXPECT_FALSE(waves.empty()) << labels;
    auto* list = Ui("MenuGui/Singleplayer/Scroll/Viewport/Content")->transform();
    // The second and third entries lie in the scroll list above the days, while the first has its
    // own place beside the list.
    EXPECT_EQ(list->GetChild(0)->gameObject()->name(), "random2") << "at the top of the list";
    EXPECT_EQ(list->GetChild(1)->gameObject()->name(), "random3");

    ASSERT_TRUE(Click("MenuGui/Singleplayer/back"));
    // OpenSP clicks a button of the main menu, so that has to be back before the panel can be
    // opened again.
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    OpenSP();
    EXPECT_EQ(offered(), first) << "opening the panel again draws nothing";

    Restart();
    // Progress is set to the same value again so that the panel opens under equal conditions. The
    // missions are not touched, so an equal snapshot means they survived the restart.
    PersistenData::records().gameData->CampaignProgresses(16);
    OpenSP();
    EXPECT_EQ(offered(), first) << "the same missions after a restart";
}

TEST_F(CampaignMenuTest, OlderDaysPayLessAndTheNewestPaysMost) {
    PersistenData::records().gameData->CampaignProgresses(6);
    OpenSP();
    const auto days = ShownDays();
    ASSERT_EQ(days.size(), 6u);
    // Newest on top; d = progress - day gives 8, 4, 3, 2, 1, 1.
    const int expected[] = {8, 4, 3, 2, 1, 1};
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Day numbers fall from the top: index 0 is day 6 and index 5 is day 1.
        EXPECT_EQ(days[i]->levelIndex, 6 - static_cast<int>(i));
        // The expected prizes hold for a range of 8 down to 1, so days with other limits are left
        // out. Day 4, for example, is two behind the newest and pays 3.
        if (days[i]->maxWinPrize == 8 && days[i]->minWinPrize == 1) {
            EXPECT_EQ(days[i]->GetWinPrize(), expected[i]) << i;
        }
    }
}

TEST_F(CampaignMenuTest, RandomMissionsMakeTwoToFourWavesAndPayByProgress) {
    PersistenData::records().gameData->CampaignProgresses(12);
    OpenSP();
    auto* random = Ui("MenuGui/Singleplayer/randomMission")->GetComponent<LevelStarterRandom>();
    ASSERT_TRUE(random);
    // The waves are random, so the bounds are checked on 20 fresh draws.
    for (int i = 0; i < 20; ++i) {
        random->GenerateWaves();
        EXPECT_GE(random->waves.size(), 2u);
        EXPECT_LE(random->waves.size(), 4u);
        // Progress adds a sixth of itself, rounded down, to a base of 6 to 8. At 12 that is 2
        // more, so prizes lie from 8 to 10.
        EXPECT_GE(random->GetWinPrize(), 6 + 12 / 6);
        EXPECT_LE(random->GetWinPrize(), 8 + 12 / 6);
        // A random mission reports index 0, which no campaign day in these tests uses.
        EXPECT_EQ(random->GetLevelIndex(), 0);
        for (const auto& wave : random->waves) EXPECT_FALSE(wave.enemyAnimals.empty());
    }
}

TEST_F(CampaignMenuTest, OnePressPerVisitAndNoneWithoutAnArmy) {
    OpenSP();
    LevelStarter* day = ShownDays().at(0);
    // This is a copy, so the army can be put back after the stored one has been cleared.
    const auto army = PersistenData::records().settings->deployedArmy;
    PersistenData::records().settings->deployedArmy.clear();
    // Without an army the press must not start anything and must leave the error as the latest
    // message.
    day->PressButton();
    EXPECT_FALSE(LevelStarter::launch().isStarting);
    ASSERT_FALSE(CTools::state().ColorMessList.empty());
    EXPECT_EQ(CTools::state().ColorMessList.back().mess, zarnoth::Language::noArmyError());

    PersistenData::records().settings->deployedArmy = army;
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day1"));
    EXPECT_TRUE(LevelStarter::launch().isStarting);
    EXPECT_EQ(GameModeManager::match().levelIndex, 1);
    // A marker: a second press that got through would overwrite 99 with the day's own index, 1.
    GameModeManager::match().levelIndex = 99;
    day->PressButton();
    EXPECT_EQ(GameModeManager::match().levelIndex, 99) << "the second press is ignored";
}

// Day 1 from the single-player panel: its story plays (faster while Space is held), its battle
// is won, and the menu comes back with day 2 unlocked.
TEST_F(CampaignMenuTest, DayOneIsPlayedWonAndDayTwoOpens) {
    OpenSP();
    LevelStarter* day = ShownDays().at(0);
    // The day may have no story; its length is then 0 and the timing check below is skipped.
    const bool story = day->cutscene != nullptr;
    const float storyLength =
        story ? day->cutscene->secondsPerPage * static_cast<float>(day->cutscene->pages.size()) : 0;
    // The reward the entry shows is the SP the victory pays.
    const std::string info = Label(day->gameObject(), "info");
    const std::string::size_type at = info.find(zarnoth::Language::rewardText() + ": ");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the reward word and the two characters of ": ", then std::stoi reads digits up to the
    // blank, so "80 SP" gives 80.
    const int shownReward = std::stoi(info.substr(at + zarnoth::Language::rewardText().size() + 2));
    const int spBefore = PersistenData::records().gameData->SP;
    const float start = engine::Time::time();
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day1"));
    // The key stays down until the scene has left the menu, so the whole story runs fast, and is
    // released before the battle is awaited.
    runtime.scripted->PressKey(engine::KeyCode::Space);
    ASSERT_TRUE(RunUntil([this] { return engine->activeSceneName() != "menu"; }, 60));
    runtime.scripted->ReleaseKey(engine::KeyCode::Space);
    if (story) {
        EXPECT_LT(engine::Time::time() - start, storyLength / 2) << "skipping plays the story fast";
    }
    ASSERT_TRUE(RunUntil([] { return zarnoth::AnimalPlacer::run().gameEnded; }, 300))
        << "the battle never ended";
    // The end of the battle alone does not mean a victory; a living ally is what tells it from a
    // defeat.
    ASSERT_GT(zarnoth::AnimalPlacer::CountLivingUnits(zarnoth::factionType::ally), 0)
        << "day 1 was lost";
    zarnoth::CToolsBattle::PressEndGameButton();
    ASSERT_TRUE(
        RunUntil([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 15));
    EXPECT_EQ(PersistenData::records().gameData->CampaignProgresses(), 2);
    // Reads the saved data anew, so the checks below cover what was stored and not just the record
    // in memory.
    zarnoth::GameData saved = PersistenData::ReadGameData();
    EXPECT_EQ(saved.CampaignProgresses(), 2) << "saved";
    EXPECT_EQ(saved.SP, PersistenData::records().gameData->SP);
    EXPECT_EQ(saved.SP - spBefore, shownReward) << "paid what the entry showed";
    OpenSP();
    // The rows are fetched again because the menu scene has been loaded anew since day was taken.
    ASSERT_EQ(ShownDays().size(), 2u);
    EXPECT_EQ(ShownDays()[0]->levelIndex, 2);
}

TEST_F(CampaignMenuTest, TheEpilogueTellsItsStoryAndReturnsToTheMenuWithTheMatchUntouched) {
    PersistenData::records().gameData->CampaignProgresses(31);
    OpenSP();
    LevelStarter* epilogue = ShownDays().at(0);
    ASSERT_TRUE(epilogue->onlyCutscene());
    ASSERT_TRUE(epilogue->cutscene);
    EXPECT_EQ(Label(epilogue->gameObject(), "Text"), *zarnoth::Language::GetText("epilogue"))
        << "the ending, not a Day 31";
    EXPECT_EQ(Label(epilogue->gameObject(), "info"), *zarnoth::Language::GetText("epilogue_info"));
    // 7 and 3 are markers. The epilogue has no battle, so both must still be there at the end.
    GameModeManager::match().levelIndex = 7;
    GameModeManager::match().winPrizeSP = 3;
    const float length =
        epilogue->cutscene->secondsPerPage * static_cast<float>(epilogue->cutscene->pages.size());
    const float start = engine::Time::time();
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day31"));
    // The limit is the story's full length plus 5 seconds of slack, while the check after it
    // allows the story to be at most 0.6 seconds short.
    ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, length + 5));
    EXPECT_GE(engine::Time::time() - start, length - 0.6f)
        << "without the skip input it plays at its own pace";
    ASSERT_TRUE(RunUntil(
        [this] {
            // The scene is called "menu" before and after the reload, so its name proves little by
            // itself; the main menu must be open and loading must be over.
            return engine->activeSceneName() == "menu" && MainMenuOpen() &&
                   !CTools::state().isLoading;
        },
        15));
    EXPECT_EQ(GameModeManager::match().levelIndex, 7);
    EXPECT_EQ(GameModeManager::match().winPrizeSP, 3);
}

// Winning the last day leaves the epilogue due: the menu plays it as soon as it opens, once.
TEST_F(CampaignMenuTest, TheEpiloguePlaysWhenTheMenuOpensAfterTheLastDayIsWon) {
    PersistenData::records().gameData->CampaignProgresses(31);
    // Set by hand in place of winning the last day.
    LevelStarter::launch().storyDue = true;
    ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sp", MenuGui::menuGUIType::singleplayerMenu));
    // The menu was already open when the flag was set, so the test visits the panel and goes back
    // to make the main menu open once more.
    ASSERT_TRUE(Click("MenuGui/Singleplayer/back"));
    ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 30))
        << "the epilogue played and the menu is loaded again";
    EXPECT_FALSE(LevelStarter::launch().storyDue);
    ASSERT_TRUE(RunUntil(
        [this] {
            return engine->activeSceneName() == "menu" && MainMenuOpen() &&
                   !CTools::state().isLoading;
        },
        15));
    // Some further running time in which a second showing could begin; loading must stay off.
    Run(1);
    EXPECT_FALSE(CTools::state().isLoading) << "once";
}

TEST_F(CampaignMenuTest, AnEntryWithoutADayNumberSaysSo) {
    engine::GameObject* row = engine::GameObject::Create("entry");
    // The row is inactive while the component is added, and the log is cleared before it is
    // switched on, so the message found must come from the activation with no day number set.
    row->SetActive(false);
    row->AddComponent<LevelStarter>();
    engine::Log::ClearCapture();
    row->SetActive(true);
    EXPECT_TRUE(engine::Log::Contains("Level index not set!"));
}

}  // namespace
}  // namespace menu_test
