#include <string>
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
    void OpenSP() {
        ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sp", MenuGui::menuGUIType::singleplayerMenu));
        Run(0.6f);
    }
    static std::vector<LevelStarter*> ShownDays() {
        std::vector<LevelStarter*> days;
        engine::Transform* content =
            Ui("MenuGui/Singleplayer/Scroll/Viewport/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            auto* starter = row->GetComponent<LevelStarter>();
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
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]->levelIndex, 1);
    EXPECT_EQ(Label(days[0]->gameObject(), "Text"), zarnoth::Language::GetMissionName(1));
    EXPECT_NE(Label(days[0]->gameObject(), "info").find(zarnoth::Language::wavesText()),
              std::string::npos);
    EXPECT_NE(Label(days[0]->gameObject(), "info").find("8 SP"), std::string::npos);
    const std::string randomInfo = Label(Ui("MenuGui/Singleplayer/randomMission"), "info");
    EXPECT_NE(randomInfo.find(": ?"), std::string::npos) << randomInfo;
}

TEST_F(CampaignMenuTest, OlderDaysPayLessAndTheNewestPaysMost) {
    PersistenData::records().gameData->CampaignProgresses(6);
    OpenSP();
    const auto days = ShownDays();
    ASSERT_EQ(days.size(), 6u);
    // Newest on top; d = progress - day gives 8, 4, 3, 2, 1, 1.
    const int expected[] = {8, 4, 3, 2, 1, 1};
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i]->levelIndex, 6 - static_cast<int>(i));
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
    for (int i = 0; i < 20; ++i) {
        random->GenerateWaves();
        EXPECT_GE(random->waves.size(), 2u);
        EXPECT_LE(random->waves.size(), 4u);
        EXPECT_GE(random->GetWinPrize(), 6 + 12 / 6);
        EXPECT_LE(random->GetWinPrize(), 8 + 12 / 6);
        EXPECT_EQ(random->GetLevelIndex(), 0);
        for (const auto& wave : random->waves) EXPECT_FALSE(wave.enemyAnimals.empty());
    }
}

TEST_F(CampaignMenuTest, OnePressPerVisitAndNoneWithoutAnArmy) {
    OpenSP();
    LevelStarter* day = ShownDays().at(0);
    const auto army = PersistenData::records().settings->deployedArmy;
    PersistenData::records().settings->deployedArmy.clear();
    day->PressButton();
    EXPECT_FALSE(LevelStarter::launch().isStarting);
    ASSERT_FALSE(CTools::state().ColorMessList.empty());
    EXPECT_EQ(CTools::state().ColorMessList.back().mess, zarnoth::Language::noArmyError());

    PersistenData::records().settings->deployedArmy = army;
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day1"));
    EXPECT_TRUE(LevelStarter::launch().isStarting);
    EXPECT_EQ(GameModeManager::match().levelIndex, 1);
    GameModeManager::match().levelIndex = 99;
    day->PressButton();
    EXPECT_EQ(GameModeManager::match().levelIndex, 99) << "the second press is ignored";
}

// Day 1 from the single-player panel: its story plays (faster while Space is held), its battle
// is won, and the menu comes back with day 2 unlocked.
TEST_F(CampaignMenuTest, DayOneIsPlayedWonAndDayTwoOpens) {
    OpenSP();
    LevelStarter* day = ShownDays().at(0);
    const bool story = day->cutscene != nullptr;
    const float storyLength =
        story ? day->cutscene->secondsPerPage * static_cast<float>(day->cutscene->pages.size()) : 0;
    const float start = engine::Time::time();
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day1"));
    runtime.scripted->PressKey(engine::KeyCode::Space);
    ASSERT_TRUE(RunUntil([this] { return engine->activeSceneName() != "menu"; }, 60));
    runtime.scripted->ReleaseKey(engine::KeyCode::Space);
    if (story) {
        EXPECT_LT(engine::Time::time() - start, storyLength / 2) << "skipping plays the story fast";
    }
    ASSERT_TRUE(RunUntil([] { return zarnoth::AnimalPlacer::run().gameEnded; }, 300))
        << "the battle never ended";
    ASSERT_GT(zarnoth::AnimalPlacer::CountLivingUnits(zarnoth::factionType::ally), 0)
        << "day 1 was lost";
    zarnoth::CToolsBattle::PressEndGameButton();
    ASSERT_TRUE(
        RunUntil([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 15));
    EXPECT_EQ(PersistenData::records().gameData->CampaignProgresses(), 2);
    zarnoth::GameData saved = PersistenData::ReadGameData();
    EXPECT_EQ(saved.CampaignProgresses(), 2) << "saved";
    EXPECT_EQ(saved.SP, PersistenData::records().gameData->SP);
    OpenSP();
    ASSERT_EQ(ShownDays().size(), 2u);
    EXPECT_EQ(ShownDays()[0]->levelIndex, 2);
}

TEST_F(CampaignMenuTest, TheEpilogueTellsItsStoryAndReturnsToTheMenuWithTheMatchUntouched) {
    PersistenData::records().gameData->CampaignProgresses(31);
    OpenSP();
    LevelStarter* epilogue = ShownDays().at(0);
    ASSERT_TRUE(epilogue->onlyCutscene());
    ASSERT_TRUE(epilogue->cutscene);
    GameModeManager::match().levelIndex = 7;
    GameModeManager::match().winPrizeSP = 3;
    const float length =
        epilogue->cutscene->secondsPerPage * static_cast<float>(epilogue->cutscene->pages.size());
    const float start = engine::Time::time();
    ASSERT_TRUE(Click("MenuGui/Singleplayer/Scroll/Viewport/Content/day31"));
    ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, length + 5));
    EXPECT_GE(engine::Time::time() - start, length - 0.6f)
        << "without the skip input it plays at its own pace";
    ASSERT_TRUE(RunUntil(
        [this] {
            return engine->activeSceneName() == "menu" && MainMenuOpen() &&
                   !CTools::state().isLoading;
        },
        15));
    EXPECT_EQ(GameModeManager::match().levelIndex, 7);
    EXPECT_EQ(GameModeManager::match().winPrizeSP, 3);
}

TEST_F(CampaignMenuTest, AnEntryWithoutADayNumberSaysSo) {
    engine::GameObject* row = engine::GameObject::Create("entry");
    row->SetActive(false);
    row->AddComponent<LevelStarter>();
    engine::Log::ClearCapture();
    row->SetActive(true);
    EXPECT_TRUE(engine::Log::Contains("Level index not set!"));
}

}  // namespace
}  // namespace menu_test
