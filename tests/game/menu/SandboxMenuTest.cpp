/*
 * Tests the sandbox menu: the row of saved levels, the buttons that act on the selected one, and
 * the level maker with its save and share. Most tests put level files in the sandbox folder or
 * make a level through the maker, then compare what the menu shows with what the files hold. Files
 * written beforehand must be there before OpenSandbox, which is when the row is expected to show
 * them. Sharing runs over several frames, so those tests wait for the upload state to clear before
 * they look at the result.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SandboxFixture.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/RectTransform.h"
#include "input/BackButton.h"
#include "localisation/Language.h"
#include "persistence/FolderWorkshop.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace menu_test {
namespace {

using zarnoth::CustomLevelMaker;
using zarnoth::Language;
using zarnoth::MenuGui;
using zarnoth::PersistenData;
using zarnoth::SandboxLevel;
using zarnoth::SandboxLevelData;

// Counts by extension, so other files in the folder do not matter. The folder must exist, because
// directory_iterator throws otherwise.
int LevelFiles() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PersistenData::sandboxPath()))
        n += entry.path().extension() == ".zrn" ? 1 : 0;
    return n;
}

// Finds the file by the name it gets with an empty author, so it suits levels made here. A missing
// file is reported but does not stop the test: the caller goes on with a default level, whose
// checks then fail too.
zarnoth::SandboxLevelData ReadLevel(const std::string& name) {
    auto level = PersistenData::ReadSandboxLevel(PersistenData::sandboxPath() /
                                                 SandboxLevelData::MakeFileName("", name));
    EXPECT_TRUE(level) << name;
    return level.value_or(SandboxLevelData());
}

TEST_F(SandboxTest, AnEmptyFolderGivesAnEmptyRowAndNoLevelButton) {
    OpenSandbox();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Shown("MenuGui/Sandbox/add"));
    for (const char* button : {"play", "edit", "delete"}) EXPECT_FALSE(Interactable(button));
    ASSERT_TRUE(Click("MenuGui/Sandbox/back"));
    EXPECT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
}

TEST_F(SandboxTest, LevelsStandInARowAndASelectionHighlightsOneAndEnablesItsButtons) {
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("A")));
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("B", 2, 7)));  // someone else's
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("C", 3)));
    OpenSandbox();
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    // Entries are 200 apart and the first stands at 120, so the three are at 120, 320 and 520.
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i]->GetComponent<engine::RectTransform>()->anchoredPosition(),
                  engine::Vector2(120 + 200 * static_cast<float>(i), 0));
    EXPECT_EQ(entries[1]->levelData.levelName, "B");
    EXPECT_NE(Label(entries[2], 1).find(Language::wavesText() + ": 3"), std::string::npos);

    // Selecting an entry overwrites its normal colour with the highlighted one, so the original is
    // noted before the click to check that it comes back.
    auto* buttonA = entries[0]->GetComponent<engine::Button>();
    const engine::Color normal = buttonA->colors().normalColor;
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/A"));
    EXPECT_EQ(SandboxLevel::selectedLevel(), entries[0]);
    EXPECT_EQ(buttonA->colors().normalColor, buttonA->colors().highlightedColor);
    EXPECT_TRUE(Interactable("play") && Interactable("edit") && Interactable("delete"));

    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/B"));
    EXPECT_EQ(buttonA->colors().normalColor, normal) << "the first entry's colour is back";
    EXPECT_TRUE(Interactable("play") && Interactable("delete"));
    // B was saved with owner 7 while A has owner 0. Ownership limits editing alone: play and
    // delete stay enabled for B.
    EXPECT_FALSE(Interactable("edit")) << "a level of another player is not editable";
}

TEST_F(SandboxTest, DeletingTheSelectedLevelAsksFirstThenEmptiesTheRow) {
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("Only")));
    OpenSandbox();
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Only"));
    // Opens the question by moving its panel from y -65, where it rests, up to y 80. The file must
    // survive until "yes".
    ASSERT_TRUE(Click("MenuGui/Sandbox/delete"));
    Run(0.3f);
    EXPECT_EQ(Ui("MenuGui/Sandbox/confirmDelete")
                  ->GetComponent<engine::RectTransform>()
                  ->anchoredPosition(),
              engine::Vector2(0, 80));
    EXPECT_EQ(Ui("MenuGui/Sandbox/confirmDelete/text")->GetComponent<engine::Text>()->text(),
              Language::deleteLevelQuestion());
    EXPECT_EQ(LevelFiles(), 1) << "nothing is deleted before the answer";
    ASSERT_TRUE(Click("MenuGui/Sandbox/confirmDelete/yes"));
    Run(0.3f);
    EXPECT_EQ(LevelFiles(), 0);
    EXPECT_TRUE(Entries().empty());
    // The selection points at an entry that is gone after the delete, so it has to be cleared
    // along with the row.
    EXPECT_EQ(SandboxLevel::selectedLevel(), nullptr);
    for (const char* button : {"play", "edit", "delete"}) EXPECT_FALSE(Interactable(button));
    EXPECT_EQ(Ui("MenuGui/Sandbox/confirmDelete")
                  ->GetComponent<engine::RectTransform>()
                  ->anchoredPosition(),
              engine::Vector2(0, -65));
}

TEST_F(SandboxTest, ALevelTooNewOrWithoutAnArmyDoesNotStart) {
    SandboxLevelData tooNew = Level("New");
    // Higher than the game's own version, so play must answer with the update message.
    tooNew.gameVersionNeeded = 99;
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(tooNew));
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("Old")));
    OpenSandbox();
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/New"));
    ASSERT_TRUE(Press("play"));
    EXPECT_EQ(LastMessage(), Language::updateNeeded());
    // The refusal also clears the selection, so another level has to be clicked before play works
    // again.
    EXPECT_EQ(SandboxLevel::selectedLevel(), nullptr);

    // With no deployed army the second level passes the version check and is refused for the army
    // instead.
    PersistenData::records().settings->deployedArmy.clear();
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Old"));
    ASSERT_TRUE(Press("play"));
    EXPECT_EQ(LastMessage(), Language::noArmyError());
    // A second for a scene change to show itself, had one been started in spite of the message.
    Run(1);
    EXPECT_EQ(engine->activeSceneName(), "menu");
    EXPECT_TRUE(Shown("MenuGui/Sandbox"));
}

// What the maker saves from the slots the player fills: empty waves drop out, one species
// makes a pure animal, "None" twice empties a slot.
TEST_F(SandboxTest, TheMakerSavesOnlyWavesWithUnitsAndOneChoiceMakesAPureAnimal) {
    OpenSandbox();
    AddLevel();
    // Two steps from wave 1 lead to wave 3, leaving two empty waves in front of the one that gets
    // units.
    ClickMaker("next");
    ClickMaker("next");
    EXPECT_EQ(Ui(std::string(kMaker) + "wave")->GetComponent<engine::Text>()->text(),
              Language::wave() + " 3");
    // Head 4 and body 9. The list starts with "None", so FillSlot clicks items 5 and 10, and the
    // saved animal reads {9, 4}: the body comes first.
    FillSlot(0, 4, 9);   // a fused unit
    FillSlot(1, 6, -1);  // the head alone
    FillSlot(2, 2, 2);
    FillSlot(2, -1, -1);  // and emptied again
    Choose(std::string(kMaker) + "formation", 2);
    Choose(std::string(kMaker) + "map", 5);
    // Item 0 of the music list is saved as index -1, not as the first track.
    Choose(std::string(kMaker) + "music", 0);
    NameLevel("Arena 1");
    ClickMaker("save");
    EXPECT_FALSE(Shown("MenuGui/Sandbox/CustomLevel")) << "saving closes the maker";

    const SandboxLevelData saved = ReadLevel("Arena 1");
    ASSERT_EQ(saved.ondate.size(), 1u) << "waves 1 and 2 were empty";
    // Slot 1 had a head alone and is saved as {6, 6}. Slot 2 was emptied again and leaves no gap
    // or placeholder in the list.
    EXPECT_EQ(saved.ondate[0].enemyAnimals, (std::vector<zarnoth::Animal>{{9, 4}, {6, 6}}));
    EXPECT_EQ(saved.ondate[0].enemyDeployment, zarnoth::ArmyPlaceType::spear);
    EXPECT_EQ(saved.map, zarnoth::PlacerStateType::forrest);
    EXPECT_EQ(saved.music_index, -1);
    EXPECT_EQ(saved.author, "");
    // A new level asks for the version it was made with.
    EXPECT_EQ(saved.gameVersionNeeded, zarnoth::CTools::state().gameVersion);
    ASSERT_EQ(Entries().size(), 1u) << "the row is read again";
    EXPECT_EQ(Entries()[0]->levelData, saved);
}

TEST_F(SandboxTest, TheMakerRefusesANameThatIsNoPlainFileNameOrALevelWithoutUnits) {
    OpenSandbox();
    AddLevel();
    // A valid name, so that the refusal can come from the missing units alone.
    NameLevel("Empty");
    ClickMaker("save");
    EXPECT_EQ(LastMessage(), Language::noWaveError());
    EXPECT_EQ(LastMessageColor(), engine::Color::red());
    // From here on the level has a unit, which leaves the name as the reason for each refusal
    // below.
    FillSlot(0, 1, 1);
    const std::string missing = *Language::GetText("level_name_missing");
    // Blank names get their own message. The others hold a leading space, a separator or "..",
    // which could lead out of the level folder; a backslash counts as a separator on every
    // platform, even where a file name may contain one.
    const struct {
        std::string name;
        std::string message;
    } refused[] = {
        {"", missing},
        {"   ", missing},
        {" lead", Language::invalidLevelName()},
        {"a/b", Language::invalidLevelName()},
        {"../up", Language::invalidLevelName()},
        {"..", Language::invalidLevelName()},
        {"up\\..\\x", Language::invalidLevelName()},
        {"dir\\name", Language::invalidLevelName()},
        {"ends\\", Language::invalidLevelName()},
    };
    for (const auto& [name, message] : refused) {
        NameLevel(name);
        ClickMaker("save");
        EXPECT_EQ(LastMessage(), message) << "'" << name << "'";
        // A refused save keeps the maker open, so the player can correct the name without losing
        // the units.
        EXPECT_TRUE(Shown("MenuGui/Sandbox/CustomLevel")) << name;
    }
    EXPECT_EQ(LevelFiles(), 0);
}

TEST_F(SandboxTest, ANewLevelStartsFromTheDefaultsAfterAnotherWasEdited) {
    // Map and music differ from the defaults, so anything left over from this level would show in
    // the new one.
    SandboxLevelData old = Level("Arena", 2);
    old.map = zarnoth::PlacerStateType::forrest;
    old.music_index = 2;
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(old));
    OpenSandbox();
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Arena"));
    ASSERT_TRUE(Press("edit"));
    Run(0.3f);
    auto value = [](const char* part) {
        return Ui(std::string(kMaker) + part)->GetComponent<engine::Dropdown>()->value();
    };
    EXPECT_EQ(value("map"), static_cast<int>(zarnoth::PlacerStateType::forrest));
    // Closed without saving: the maker is one object used for both editing and adding, so AddLevel
    // has to reset its fields.
    ClickMaker("close");
    AddLevel();
    EXPECT_EQ(value("map"), 0);
    EXPECT_EQ(value("music"), 0) << "random music";
    EXPECT_TRUE(Maker().CollectWaves().empty());
    EXPECT_EQ(Ui(std::string(kMaker) + "InputField")->GetComponent<engine::InputField>()->text(),
              "");
}

TEST_F(SandboxTest, TheTwentiethWaveIsTheLastAndItsUnitsAreSaved) {
    // A file of 20 waves, the most a level holds (the reader refuses a 21st).
    SandboxLevelData many = Level("Many", 20);
    // The last wave gets one animal where the other nineteen have three deer.
    many.ondate[19].enemyAnimals = {{5, 5}};
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(many));
    OpenSandbox();
    AddLevel();
    EXPECT_FALSE(
        Ui(std::string(kMaker) + "previous")->GetComponent<engine::Button>()->interactable());
    // editedWave counts from 0, so nineteen steps lead from wave 1 to index 19, shown as wave 20.
    for (int i = 0; i < 19; ++i) ClickMaker("next");
    EXPECT_EQ(Maker().editedWave, 19);
    EXPECT_FALSE(Ui(std::string(kMaker) + "next")->GetComponent<engine::Button>()->interactable())
        << "no twenty-first wave";
    // Called past the disabled button: the method must hold the limit itself, as the index would
    // otherwise leave the twenty waves.
    Maker().EditNextWave();
    EXPECT_EQ(Maker().editedWave, 19);
    EXPECT_EQ(Ui(std::string(kMaker) + "wave")->GetComponent<engine::Text>()->text(),
              Language::wave() + " 20");
    FillSlot(14, 3, 3);
    NameLevel("Last");
    ClickMaker("save");
    const SandboxLevelData saved = ReadLevel("Last");
    // The nineteen empty waves in front drop out, and wave 20 is saved as the level's first.
    ASSERT_EQ(saved.ondate.size(), 1u);
    EXPECT_EQ(saved.ondate[0].enemyAnimals, (std::vector<zarnoth::Animal>{{3, 3}}));

    // The file of 20 waves is edited whole.
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Many"));
    ASSERT_TRUE(Press("edit"));
    // The maker held a level of one wave just before, so a count of 20 shows that loading replaces
    // all its waves.
    EXPECT_EQ(Maker().CollectWaves().size(), 20u);
}

TEST_F(SandboxTest, SavingAnEditedLevelUnderItsNameRewritesItsFileAndANewNameMakesAnother) {
    SandboxLevelData old = Level("Arena", 4);
    old.gameVersionNeeded = 2;
    old.ondate[1].enemyDeployment = zarnoth::ArmyPlaceType::rows_3;
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(old));
    // A fixed date for the saves below. It is written month first: 9 March 2027 becomes
    // "03/09/2027".
    engine::SystemInfo::SetDateProvider([] { return engine::LocalDate{2027, 3, 9}; });
    OpenSandbox();
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Arena"));
    ASSERT_TRUE(Press("edit"));
    Run(0.3f);
    CustomLevelMaker& maker = Maker();
    EXPECT_EQ(maker.CollectWaves(), old.ondate) << "the four waves, in order, with formations";
    EXPECT_EQ(Ui(std::string(kMaker) + "InputField")->GetComponent<engine::InputField>()->text(),
              "Arena");
    ClickMaker("next");
    // The formation list starts at the enum's value 1, so the selected item is the enum value less
    // one. The map list has no such shift.
    EXPECT_EQ(Ui(std::string(kMaker) + "formation")->GetComponent<engine::Dropdown>()->value(),
              static_cast<int>(zarnoth::ArmyPlaceType::rows_3) - 1);
    // The wave holds three deer in slots 0 to 2, so slot 3 is the first free one and the wave is
    // saved with four animals.
    FillSlot(3, 7, 7);
    ClickMaker("save");
    EXPECT_EQ(LevelFiles(), 1) << "the same file";
    SandboxLevelData updated = ReadLevel("Arena");
    EXPECT_EQ(updated.date, "03/09/2027");
    EXPECT_EQ(updated.gameVersionNeeded, 2) << "kept from the edited level";
    ASSERT_EQ(updated.ondate.size(), 4u);
    EXPECT_EQ(updated.ondate[1].enemyAnimals.size(), 4u);

    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Arena"));
    ASSERT_TRUE(Press("edit"));
    Run(0.3f);
    NameLevel("Arena 2");
    ClickMaker("save");
    EXPECT_EQ(LevelFiles(), 2);
    EXPECT_EQ(ReadLevel("Arena"), updated) << "the edited level stays as it was";
    EXPECT_EQ(ReadLevel("Arena 2").ondate, updated.ondate);
    // A new name makes a new level, which gets the current version, while saving under the old
    // name kept the 2.
    EXPECT_EQ(ReadLevel("Arena 2").gameVersionNeeded, zarnoth::CTools::state().gameVersion);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(SandboxTest, SharingHandsTheLevelToTheWorkshopOnceAndMarksItUploaded) {
    auto workshop = std::make_shared<FakeWorkshop>();
    // The test keeps its own shared pointer, so it can read the uploads after the maker has used
    // the workshop.
    Maker().SetWorkshop(workshop);
    OpenSandbox();
    AddLevel();
    FillSlot(0, 2, 3);
    NameLevel("Shared");
    ClickMaker("share");
    // The click merely starts the upload. The flag falls in a later frame, and the results may be
    // read only after that.
    EXPECT_TRUE(CustomLevelMaker::upload().uploading);
    EXPECT_TRUE(RunUntil([] { return !CustomLevelMaker::upload().uploading; }, 5));
    ASSERT_EQ(workshop->uploads.size(), 1u);
    EXPECT_EQ(workshop->uploads[0].levelName, "Shared");
    EXPECT_TRUE(ReadLevel("Shared").uploaded);
    ASSERT_EQ(Entries().size(), 1u);
    // Child 3 of an entry is the uploaded mark; children 0 and 1 are its labels.
    EXPECT_TRUE(Entries()[0]->transform()->GetChild(3)->gameObject()->activeSelf())
        << "the entry shows its uploaded mark";

    // Shared again after an edit: saved, but not sent twice.
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Shared"));
    ASSERT_TRUE(Press("edit"));
    Run(0.3f);
    ClickMaker("share");
    EXPECT_EQ(LastMessage(), Language::alreadyUploaded());
    EXPECT_EQ(LastMessageColor(), engine::Color::red());
    // Time for a second upload to arrive if one had been started, so that the unchanged count
    // means something.
    Run(2);
    EXPECT_EQ(workshop->uploads.size(), 1u);
}

TEST_F(SandboxTest, AWorkshopThatRefusesLeavesTheLevelSavedAndUnshared) {
    auto workshop = std::make_shared<FakeWorkshop>();
    // A refusal that is not empty makes Upload return false and hand this text back as the error,
    // which the player then sees word for word.
    workshop->refusal = "The workshop folder is full";
    Maker().SetWorkshop(workshop);
    OpenSandbox();
    AddLevel();
    FillSlot(0, 2, 2);
    NameLevel("Kept");
    ClickMaker("share");
    EXPECT_TRUE(RunUntil([] { return !CustomLevelMaker::upload().uploading; }, 5));
    EXPECT_EQ(LastMessage(), "The workshop folder is full");
    EXPECT_EQ(LastMessageColor(), engine::Color::yellow());
    // The level is written to its file before the workshop answers, so it is kept, and the mark is
    // set after a success alone.
    EXPECT_FALSE(ReadLevel("Kept").uploaded);
    EXPECT_FALSE(zarnoth::CTools::state().isLoading) << "the loading panel is gone";
}

// No fake is set here, so the share goes through the maker's own workshop, which copies the level
// into a folder under the same file name.
TEST_F(SandboxTest, TheDesktopWorkshopIsAFolderThatGetsTheSharedLevel) {
    OpenSandbox();
    AddLevel();
    FillSlot(0, 2, 2);
    NameLevel("Shared");
    ClickMaker("share");
    EXPECT_TRUE(RunUntil([] { return !CustomLevelMaker::upload().uploading; }, 5));
    const zarnoth::SandboxLevelData level = ReadLevel("Shared");
    EXPECT_TRUE(level.uploaded);
    EXPECT_TRUE(std::filesystem::is_regular_file(zarnoth::FolderWorkshop::ConfiguredFolder() /
                                                 level.fileName()));
}

TEST_F(SandboxTest, PressingAnEntryWhileTheMakerIsOpenClosesTheMaker) {
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("A")));
    OpenSandbox();
    AddLevel();
    EXPECT_TRUE(Shown("MenuGui/Sandbox/CustomLevel"));
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/A"));
    EXPECT_FALSE(Shown("MenuGui/Sandbox/CustomLevel"));
    EXPECT_EQ(SandboxLevel::selectedLevel(), Entries()[0]);

    // The back action closes the maker before it leaves the sandbox.
    AddLevel();
    // The first back action is used up by the open maker, so the menu type must still be the
    // sandbox; a second one would be needed to leave.
    zarnoth::BackButton::OnBackButtonClick();
    Step();
    EXPECT_FALSE(Shown("MenuGui/Sandbox/CustomLevel"));
    EXPECT_TRUE(MenuGui::state()._menuGUIType == MenuGui::menuGUIType::sandboxMenu);
}

}  // namespace
}  // namespace menu_test
