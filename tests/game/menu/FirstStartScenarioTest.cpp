// A new player's first runs, through the input a player gives: the first-army choice,
// a restart, a won battle and the way back to the menu.

#include <fstream>
#include <string>

#include "MenuFixture.h"
#include "army/AnimalPlacer.h"
#include "army/AnimalPlacerGarage.h"
#include "battle/AnimalBody.h"
#include "battle/CToolsBattle.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/SandboxLevelData.h"

namespace menu_test {
namespace {

using zarnoth::AnimalPlacer;
using zarnoth::CTools;
using zarnoth::PersistenData;

// Boots without waiting for the main menu: a new player meets the first-army panel first.
class FirstStartTest : public MenuTest {
  protected:
    // Leaves out the seeding and the boot: each test here prepares its own files and then starts
    // the game itself.
    void SetUp() override { GameTest::SetUp(); }

    // Writes the input script to the data directory and boots with it. The directory is created
    // first because a stream does not create one, and the temporary stream closes at the end of
    // its statement, so the text is on disk when Boot begins.
    void BootWithScript(const std::string& lines) {
        const auto file = dataDir / "first-start.script";
        std::filesystem::create_directories(dataDir);
        std::ofstream(file) << lines;
        engine::RuntimeOptions options;
        options.script = file;
        Boot(options);
    }

    // Reads through ReadSavedSettings, so a choice that was applied but not stored shows up as a
    // missing army.
    static std::vector<zarnoth::DeployedUnit> SavedArmy() {
        return PersistenData::ReadSavedSettings().deployedArmy;
    }
    // Counts entries that hold a unit, so one that has data but nothing standing in the garage is
    // left out.
    static int UnitsInGarage() {
        int n = 0;
        for (const auto& info : CTools::battle().deployedAnimals) n += info._deployedAnimal ? 1 : 0;
        return n;
    }
};

TEST_F(FirstStartTest, WaterArmyIsChosenSavedAndStandsInTheGarageAgainAfterARestart) {
    // The panel slides in once the records are read; the script clicks the water choice.
    BootWithScript("90 click chooseFirstArmy/window/water\n");
    // The water army has four units. Waiting for them also waits for the scripted click to take
    // effect.
    ASSERT_TRUE(RunUntil([] { return UnitsInGarage() == 4; }, 5));
    EXPECT_FALSE(Ui("chooseFirstArmy")) << "the choice closed the panel";
    const auto army = SavedArmy();
    ASSERT_EQ(army.size(), 4u);
    // Units are stored at ground height in the garage's frame.
    for (const auto& unit : army) EXPECT_EQ(unit.posY, 0);
    const int sp = PersistenData::records().gameData->SP;

    // Quit from the main menu, the way the player leaves.
    ASSERT_TRUE(Click("MenuGui/MainMenu/quit"));
    // Lets the confirmation appear before it is clicked.
    Step();
    ASSERT_TRUE(Click("MenuGui/quitConfirm/box/yes"));
    // Quitting sets a request on the engine; the test object lives on and can start the game
    // again.
    ASSERT_TRUE(RunUntil([this] { return engine->quitRequested(); }, 3));

    Restart();
    // The panel depends on owning no animals, so the saved four must keep it away.
    EXPECT_FALSE(Ui("chooseFirstArmy")) << "no first-army panel for a player with animals";
    EXPECT_EQ(UnitsInGarage(), 4);
    EXPECT_EQ(SavedArmy(), army);
    EXPECT_EQ(PersistenData::records().gameData->SP, sp);
    EXPECT_EQ(PersistenData::records().myAnimals.size(), 4u);
}

// Plays a real battle from loading to the return to the menu, then checks the reward in the live
// record, in the saved one and on screen. The fire army has three units.
TEST_F(FirstStartTest, AWonBattleRaisesMoneyAndVictoriesAndTheMenuShowsThem) {
    BootWithScript("90 click chooseFirstArmy/window/fire\n");
    ASSERT_TRUE(RunUntil([] { return UnitsInGarage() == 3; }, 5));
    const int sp = PersistenData::records().gameData->SP;

    // Day 1 against a single crow, as the single-player panel starts it.
    using zarnoth::GameModeManager;
    // The match has to be complete before the level loads. With a prize of 8 set here, the player
    // is expected to gain 80 SP.
    GameModeManager::match().gameMode = zarnoth::GameModeType::Campaign;
    GameModeManager::match().levelIndex = 1;
    GameModeManager::match().winPrizeSP = 8;
    zarnoth::Ondata wave;
    wave.enemyAnimals = {
        {static_cast<int>(zarnoth::animalName::crow), static_cast<int>(zarnoth::animalName::crow)}};
    GameModeManager::match().waves = {wave};
    CTools::LoadLevelAsync(CTools::instance()->maps[0]);
    ASSERT_TRUE(RunUntil([] { return CTools::battle().fightStarted; }, 10));
    ASSERT_TRUE(RunUntil([] { return AnimalPlacer::run().gameEnded; }, 240))
        << "the battle never ended";
    // The battle ends on a defeat as well, so living allies are what shows that it was won.
    ASSERT_GT(AnimalPlacer::CountLivingUnits(zarnoth::factionType::ally), 0) << "the army lost";

    ASSERT_TRUE(RunUntil([] { return Shown("battlePanel/endBattlePanel"); }, 5));
    zarnoth::CToolsBattle::PressEndGameButton();
    ASSERT_TRUE(
        RunUntil([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 10));
    EXPECT_EQ(PersistenData::records().gameData->SP, sp + 80);
    // Balance and victories are read back from storage, so a reward held just in memory would
    // fail.
    EXPECT_EQ(PersistenData::ReadGameData().SP, sp + 80) << "saved";
    EXPECT_EQ(PersistenData::ReadGameData().offlGamesWon, 1);
    auto* amount = Ui("MenuGui/MainMenu/money/amount")->GetComponent<engine::Text>();
    EXPECT_EQ(amount->text(), std::to_string(sp + 80)) << "the counter shows the new balance";
    // Either form of an open screen will do: the cover switched off, or still active but almost
    // fully transparent.
    auto* cover = Ui("fadeScreen");
    EXPECT_TRUE(!cover->activeInHierarchy() ||
                cover->GetComponent<engine::Image>()->color.a < 0.01f)
        << "the screen is not left black";
    // Back in the menu the garage must show the whole army of three again, whatever happened to
    // the units in battle.
    EXPECT_EQ(UnitsInGarage(), 3);
}

TEST_F(FirstStartTest, ACorruptProgressFileIsKeptAsideAndTheGameGoesOnWithANewRecord) {
    const auto saves = dataDir / "saves";
    std::filesystem::create_directories(saves);
    // The file has to be there before the boot, since the records are read during the start.
    std::ofstream(saves / "gamedata_.zsv") << "not a save at all";
    // An empty script clicks nothing, so the first-army panel stays open for the last check.
    BootWithScript("");
    bool told = false;
    for (const auto& shown : CTools::state().ColorMessList)
        told = told || (shown.mess == zarnoth::Language::corruptedSave() &&
                        shown.color == engine::Color::red());
    EXPECT_TRUE(told) << "the player is told, in red";
    int keptAside = 0;
    // Matches the start of the name, because what follows the last hyphen is not fixed. Exactly
    // one such file means that the damaged data was kept, and kept once.
    for (const auto& entry : std::filesystem::directory_iterator(saves))
        keptAside +=
            entry.path().filename().string().starts_with("gamedata_.zsv.unreadable-") ? 1 : 0;
    EXPECT_EQ(keptAside, 1);
    ASSERT_TRUE(PersistenData::records().gameData);
    EXPECT_TRUE(Ui("chooseFirstArmy")) << "a new record: the first-army choice";
}

}  // namespace
}  // namespace menu_test
