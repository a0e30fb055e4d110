// A custom level from the first scene on, through the clicks and typing of a player: made in
// the level maker, saved, found again after a restart, played to the end without pay,
// edited and deleted.

#include <filesystem>
#include <string>

#include "SandboxFixture.h"
#include "army/AnimalPlacer.h"
#include "battle/CToolsBattle.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace menu_test {
namespace {

using zarnoth::GameModeManager;
using zarnoth::PersistenData;

// Follows one level through its whole life in a single run, so every stage works on what the stage
// before it left. Most steps are ASSERTs because the later ones make no sense without them.
TEST_F(SandboxTest, ATwoWaveLevelIsMadeKeptPlayedEditedAndDeleted) {
    const int deer = static_cast<int>(zarnoth::animalName::deer);
    OpenSandbox();
    AddLevel();
    FillSlot(0, deer, deer);
    ClickMaker("next");
    FillSlot(0, deer, deer);
    // A head without a body gives a pure deer, so wave 2 has two units and wave 1 has one.
    FillSlot(1, deer, -1);
    Choose(std::string(kMaker) + "map", static_cast<int>(zarnoth::PlacerStateType::desert));
    NameLevel("Duel");
    ClickMaker("save");
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Label(Entries()[0], 0), "Duel");

    // Entries found before this belong to the old menu and may not be used afterwards. What the
    // row shows now can come from the level file alone.
    Restart();
    OpenSandbox();
    ASSERT_EQ(Entries().size(), 1u) << "the level file is still there";
    // A copy, not a reference: the entry goes away with the menu scene, while the level is still
    // compared during the battle and after it.
    const zarnoth::SandboxLevelData level = Entries()[0]->levelData;
    ASSERT_EQ(level.ondate.size(), 2u);
    EXPECT_EQ(level.ondate[1].enemyAnimals.size(), 2u);
    // Noted before the battle, so the checks at its end show that neither points nor wins have
    // changed.
    const int sp = PersistenData::records().gameData->SP;
    const int won = PersistenData::records().gameData->offlGamesWon;

    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Duel"));
    ASSERT_TRUE(Press("play"));
    ASSERT_TRUE(RunUntil([this] { return engine->activeSceneName() != "menu"; }, 30));
    // The level's map is an index into the list of scene names.
    EXPECT_EQ(engine->activeSceneName(),
              zarnoth::CTools::instance()->maps[static_cast<std::size_t>(level.map)]);
    EXPECT_EQ(GameModeManager::match().gameMode, zarnoth::GameModeType::Sandbox);
    EXPECT_EQ(GameModeManager::match().waves, level.ondate);
    EXPECT_EQ(GameModeManager::match().winPrizeSP, 0);
    ASSERT_TRUE(RunUntil([] { return zarnoth::AnimalPlacer::run().gameEnded; }, 300))
        << "the battle never ended";
    // Checked first, because a lost battle could end before wave 2 and the checks below would then
    // mislead.
    ASSERT_GT(zarnoth::AnimalPlacer::CountLivingUnits(zarnoth::factionType::ally), 0)
        << "two waves of deer beat the army";
    EXPECT_EQ(zarnoth::GameModeManager::match().currentWave, 2) << "both waves were fought";
    EXPECT_EQ(PersistenData::records().gameData->SP, sp) << "a sandbox battle pays nothing";
    EXPECT_EQ(PersistenData::records().gameData->offlGamesWon, won);
    zarnoth::CToolsBattle::PressEndGameButton();
    // The scene name changes before the main menu is ready for clicks, so both conditions are
    // awaited.
    ASSERT_TRUE(
        RunUntil([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 15));

    OpenSandbox();
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Duel"));
    ASSERT_TRUE(Press("edit"));
    Run(0.3f);
    // Playing must not alter the level: the maker loads the same waves that were read before the
    // battle.
    EXPECT_EQ(Maker().CollectWaves(), level.ondate);
    ClickMaker("close");
    EXPECT_FALSE(Shown("MenuGui/Sandbox/CustomLevel"));
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Duel"));
    ASSERT_TRUE(Click("MenuGui/Sandbox/delete"));
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/Sandbox/confirmDelete/yes"));
    EXPECT_TRUE(Entries().empty());
    // The file name is the author, an underscore and the level name; the author is empty here, so
    // it starts with the underscore.
    EXPECT_FALSE(std::filesystem::exists(PersistenData::sandboxPath() / "_Duel.zrn"));
}

// A name typed as fast as keys can come, from a click on the field on: every key and its text
// through the window's input path, all in one frame or one a frame. The field keeps them all
// and keeps its focus after the typing stops.
TEST_F(SandboxTest, ALevelNameTypedAtFullSpeedArrivesWhole) {
    const std::string name = "My First Level";
    for (const bool oneFrame : {true, false}) {
        SCOPED_TRACE(oneFrame ? "all keys in one frame" : "one key a frame");
        OpenSandbox();
        AddLevel();
        engine::GameObject* field = Ui(std::string(kMaker) + "InputField");
        ASSERT_TRUE(field);
        const engine::Vector2 at =
            field->GetComponent<engine::RectTransform>()->worldRect().center();
        // A real click at the middle of the field, since focus has to come through the pointer
        // here and not from a helper.
        runtime.scripted->MovePointerTo(at);
        runtime.scripted->TapKey(engine::KeyCode::Mouse0);
        Step();
        Step();
        for (const char c : name) {
            const std::string letter(1, c);
            // Key and text are sent together, as a window reports them. The text alone may add a
            // letter: a field that also took the key would double it and fail the comparison
            // below.
            if (c == ' ')
                runtime.scripted->TapKey(engine::KeyCode::Space);
            else if (auto key = engine::ParseKeyCode(std::string(
                         1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))))))
                runtime.scripted->TapKey(*key);
            runtime.scripted->TypeText(letter);
            // Without a step in the loop all 14 characters wait for the first frame of Run(2), and
            // E, L and the space are each tapped twice within that frame.
            if (!oneFrame) Step();
        }
        Run(2);
        auto* input = field->GetComponent<engine::InputField>();
        EXPECT_EQ(input->text(), name);
        EXPECT_TRUE(input->isFocused()) << "the field lost its focus";
        runtime.scripted->TypeText("!");
        Step();
        EXPECT_EQ(input->text(), name + "!") << "a key after a pause";
        ClickMaker("close");
        // Back to the main menu, because the second pass starts with OpenSandbox, which clicks a
        // button there.
        ASSERT_TRUE(OpenMenu("MenuGui/Sandbox/back", zarnoth::MenuGui::menuGUIType::mainMenu));
    }
}

}  // namespace
}  // namespace menu_test
