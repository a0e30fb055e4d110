/*
 * Drives the edit-army page through a booted game and checks what the player sees, what stands in
 * the garage and what is stored. The fixture saves a known collection before booting; the tests
 * then open the page, change the army through clicks, keys or direct calls, wait for the menu to
 * settle and compare three views of one army: the scroll list, CTools::battle().deployedAnimals
 * and the saved deployedArmy. Positions are compared in the garage's own frame, the one the saved
 * army and the formations use. Waiting matters after each change, because menu moves run over time
 * and rows come and go.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "army/AnimalPlacer.h"
#include "army/AnimalPlacerGarage.h"
#include "army/AnimalScrollViewItem.h"
#include "army/ArmyWeight.h"
#include "army/WeightMeter.h"
#include "battle/AnimalBody.h"
#include "catalogue/FusedName.h"
#include "catalogue/SpeciesTable.h"
#include "core/ColorMess.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "localisation/Language.h"
#include "menu/EditArmyPage.h"
#include "persistence/GameModeManager.h"
#include "persistence/SandboxLevelData.h"

namespace menu_test {
namespace {

using zarnoth::animalName;
using zarnoth::AnimalPlacerGarage;
using zarnoth::AnimalScrollViewItem;
using zarnoth::CTools;
using zarnoth::MenuGui;
using zarnoth::PersistenData;

int Id(animalName n) {
    return static_cast<int>(n);
}

// The seeded player (two foxes and a deer with a snake's head, all deployed) also owns
// three crows that stand in no army.
class EditArmyTest : public MenuTest {
  protected:
    // The qualified call goes straight to GameTest and passes over any setup MenuTest adds, so
    // that the collection is complete before Boot starts the game. A failed assertion in here
    // keeps the test body from running.
    void SetUp() override {
        GameTest::SetUp();
        SeedPlayer();
        for (int i = 0; i < 3; ++i)
            PersistenData::AddAnimalData(Id(animalName::crow), Id(animalName::crow));
        // Saved before Boot, so that a start which reads its records from disk finds the crows
        // too.
        ASSERT_TRUE(PersistenData::SaveData());
        Boot();
    }

    // Waits for the page to be open and for menuBusy to clear, then runs a little longer so that
    // late moves are over before a test reads rows or clicks. A failed ASSERT leaves this helper
    // but not the test that called it.
    void OpenEditArmy() {
        ASSERT_TRUE(Click("MenuGui/MainMenu/editArmy"));
        ASSERT_TRUE(
            RunUntil([] { return MenuGui::editingArmy() && !MenuGui::state().menuBusy; }, 5));
        Run(0.3f);
    }
    // Lets a change to the army play out. The result of RunUntil is dropped, so a menu that stays
    // busy does not fail here but in the checks that follow.
    void Settle() {
        RunUntil([] { return !MenuGui::state().menuBusy && !MenuGui::somethingIsMoving(); }, 3);
        Run(0.3f);
    }
    // Returns the rows in child order, which the tests read as the order on screen. Children that
    // are no longer alive are skipped, since a removed row can still hang under the content. Call
    // it again after a change instead of keeping the pointers.
    static std::vector<AnimalScrollViewItem*> Rows() {
        std::vector<AnimalScrollViewItem*> rows;
        engine::Transform* content =
            Ui("MenuGui/inventoryAnimals/Scroll/Viewport/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* child = content->GetChild(i)->gameObject();
            if (auto* row = child->alive() ? child->GetComponent<AnimalScrollViewItem>() : nullptr)
                rows.push_back(row);
        }
        return rows;
    }
    // The list is expected to be 65 high per row plus 40 in all, so one row gives 105 and two give
    // 170.
    static float ContentHeight() {
        return Ui("MenuGui/inventoryAnimals/Scroll/Viewport/Content")
            ->GetComponent<engine::RectTransform>()
            ->sizeDelta()
            .y;
    }
    // Text and colour must both match. The whole message list is searched, so a message from an
    // earlier step of the same test counts as well.
    static bool Told(const std::string& text, engine::Color color) {
        for (const zarnoth::ColorMess& m : CTools::state().ColorMessList)
            if (m.mess == text && m.color == color) return true;
        return false;
    }
    // Body and head must both match, so the deer with a snake's head counts neither as a deer nor
    // as a snake.
    static int Deployed(animalName body, animalName head) {
        int n = 0;
        for (const auto& info : CTools::battle().deployedAnimals)
            n += info._bodyID == Id(body) && info._headID == Id(head) ? 1 : 0;
        return n;
    }
};

// A row's count is the copies owned less the copies deployed. Both foxes and the deer are
// deployed, which leaves them no row, while the three crows give one row with a count of 3.
TEST_F(EditArmyTest, TheListShowsOnlyPairsWithFreeCopiesAndGrowsBackOnAnUndeploy) {
    OpenEditArmy();
    // An assertion and not an expectation, because the lines below index into the rows.
    ASSERT_EQ(Rows().size(), 1u) << "foxes and the deer are all in the army";
    EXPECT_EQ(Rows()[0]->body->animal, Id(animalName::crow));
    EXPECT_EQ(Rows()[0]->_count, 3);
    EXPECT_EQ(ContentHeight(), 65 + 40);

    // The player clicks a fox in the garage (the camera's pick) and confirms.
    zarnoth::AnimalBody* fox = CTools::battle().deployedAnimals[0]._deployedAnimal.get();
    Menu().editArmy().OpenUndeployWindow(*fox);
    Run(0.3f);
    EXPECT_TRUE(Shown("MenuGui/inventoryAnimals/undeploy"));
    // The expected text is built by the same language and name functions, so the check holds
    // whatever language the game runs in.
    EXPECT_EQ(Ui("MenuGui/inventoryAnimals/undeploy/text")->GetComponent<engine::Text>()->text(),
              zarnoth::Language::GetRemoveFromArmyString(
                  zarnoth::GetNewName(animalName::fox, animalName::fox)));
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/undeploy/yes"));
    Settle();
    // Two foxes were deployed and one was taken out, so one stays in the army and the other
    // becomes the free copy behind the new row.
    EXPECT_EQ(Deployed(animalName::fox, animalName::fox), 1);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1]->body->animal, Id(animalName::fox)) << "a new row at the end";
    EXPECT_EQ(Rows()[1]->_count, 1);
    EXPECT_EQ(ContentHeight(), 2 * 65 + 40);
    EXPECT_FALSE(Shown("MenuGui/inventoryAnimals/undeploy"));
}

// The crow row must survive while its count goes from 3 to 2 to 1 and vanish with the third
// placement, after which the fox row takes its place.
TEST_F(EditArmyTest, PlacingTheLastFreeCopyTakesTheRowOutAndMovesTheNextUp) {
    // A fox back in the list first, so a row stands below the crows.
    OpenEditArmy();
    Menu().editArmy().OpenUndeployWindow(
        *CTools::battle().deployedAnimals[0]._deployedAnimal.get());
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/undeploy/yes"));
    Settle();
    ASSERT_EQ(Rows().size(), 2u);
    // Noted while the crow row still stands above, as the reference for the move checked at the
    // end.
    const float foxY = Rows()[1]->GetComponent<engine::RectTransform>()->anchoredPosition().y;

    // The panel stays open while copies are left: add-to-army three times.
    Rows()[0]->pressButton();
    Run(0.3f);
    ASSERT_TRUE(Shown("MenuGui/statistics"));
    // The panel is not opened again between the clicks, so a panel that closed early would fail
    // the second or third one.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Click("MenuGui/statistics/add1")) << i;
        Settle();
    }
    EXPECT_EQ(Deployed(animalName::crow, animalName::crow), 3);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->body->animal, Id(animalName::fox));
    // Upwards is the positive direction, so moving up by one row adds 65 to the y noted before.
    // The half unit of tolerance leaves room for an animated move that stops just short.
    EXPECT_NEAR(Rows()[0]->GetComponent<engine::RectTransform>()->anchoredPosition().y, foxY + 65,
                0.5f);
    // Now five units stand in the garage: three at the start, less one fox, plus three crows.
    // World positions are turned into garage coordinates, where x stays within 12 and z within 10
    // of the middle; the extra 0.01 absorbs rounding in the transform.
    for (const auto& info : CTools::battle().deployedAnimals) {
        const engine::Vector3 local =
            AnimalPlacerGarage::garage()._transform->InverseTransformPoint(
                info._deployedAnimal->transform()->position());
        EXPECT_LE(std::abs(local.x), 12.01f);
        EXPECT_LE(std::abs(local.z), 10.01f);
    }
}

// Entry 0 of the dropdown leaves the units where they are, and entries 1 to 6 place them by
// formula. The entry number is cast straight to ArmyPlaceType, so the order of the options and the
// values of the enum have to stay in step.
TEST_F(EditArmyTest, FormationsRearrangeInsideTheGarageAndCustomLeavesThemBe) {
    // The advertisement check below reads captured log lines, so the level is lowered to let debug
    // messages through.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    OpenEditArmy();
    // World positions, taken before the dropdown is touched, to show that entry 0 moves nothing.
    std::vector<engine::Vector3> before;
    for (const auto& info : CTools::battle().deployedAnimals)
        before.push_back(info._deployedAnimal->transform()->position());
    auto* dropdown = Ui("MenuGui/inventoryAnimals/formation")->GetComponent<engine::Dropdown>();
    EXPECT_EQ(dropdown->options[1].text,
              zarnoth::Language::GetFormationName(zarnoth::ArmyPlaceType::standard));

    dropdown->SetValue(0);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(CTools::battle().deployedAnimals[i]._deployedAnimal->transform()->position(),
                  before[i]);

    for (int value = 1; value <= 6; ++value) {
        // Cleared before each choice, so that the lines counted below belong to this one alone.
        engine::Log::ClearCapture();
        dropdown->SetValue(value);
        const int n = static_cast<int>(CTools::battle().deployedAnimals.size());
        for (int i = 0; i < n; ++i) {
            const auto& info = CTools::battle().deployedAnimals[i];
            // GetFormationPosition depends on the unit's index and on the size of the army and
            // answers in garage coordinates; TransformPoint brings that into the world for
            // comparison with the unit. The index must therefore be the unit's place in
            // deployedAnimals.
            const engine::Vector3 expected =
                AnimalPlacerGarage::garage()._transform->TransformPoint(
                    zarnoth::AnimalPlacer::GetFormationPosition(
                        static_cast<zarnoth::ArmyPlaceType>(value), i, n));
            EXPECT_LT(
                engine::Vector3::Distance(info._deployedAnimal->transform()->position(), expected),
                1e-3f);
            // _resetPosition is already in garage coordinates, so the limits apply without a
            // transform and without slack.
            EXPECT_LE(std::abs(info._resetPosition.x), 12.0f);
            EXPECT_LE(std::abs(info._resetPosition.z), 10.0f);
        }
        // Counts by a fragment of the message, so the rest of the line may change freely.
        int adLines = 0;
        for (const auto& entry : engine::Log::Captured())
            adLines += entry.message.find("Ad: an interstitial when Edit Army") != std::string::npos
                           ? 1
                           : 0;
        // Entries 1 and 2 bring no advertisement, while entries 3 to 6 bring exactly one each.
        EXPECT_EQ(adLines, value > 2 ? 1 : 0) << value;
    }
}

// Follows one arrangement from the dropdown to the saved settings and on into a battle. Entry 4 is
// the row formation, whose positions give the expected values for all three units.
TEST_F(EditArmyTest, LeavingSavesTheArmyThatTheNextBattlePlacesUnchanged) {
    OpenEditArmy();
    Ui("MenuGui/inventoryAnimals/formation")->GetComponent<engine::Dropdown>()->SetValue(4);
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/back"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_TRUE(Told(zarnoth::Language::formationUpdated(), engine::Color::white()));
    // Read through ReadSavedSettings and not from the live records, to show that leaving the page
    // really stored the army.
    const auto saved = PersistenData::ReadSavedSettings().deployedArmy;
    ASSERT_EQ(saved.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 expected =
            zarnoth::AnimalPlacer::GetFormationPosition(zarnoth::ArmyPlaceType::row, i, 3);
        // Saved positions are in garage coordinates, so they equal the formula's answer with no
        // transform between them.
        EXPECT_NEAR(saved[i].posX, expected.x, 1e-3f);
        EXPECT_NEAR(saved[i].posZ, expected.z, 1e-3f);
    }

    using zarnoth::GameModeManager;
    // The match is set up by hand, with one wave of a single crow. Mode and waves have to be in
    // place before the level loads.
    GameModeManager::match().gameMode = zarnoth::GameModeType::Sandbox;
    zarnoth::Ondata wave;
    wave.enemyAnimals = {{Id(animalName::crow), Id(animalName::crow)}};
    GameModeManager::match().waves = {wave};
    CTools::LoadLevelAsync(CTools::instance()->maps[0]);
    ASSERT_TRUE(RunUntil([] { return CTools::battle().fightStarted; }, 10));
    ASSERT_EQ(CTools::battle().deployedAnimals.size(), 3u);
    // Compared index by index: the battle must place the units in the saved order as well as at
    // the saved positions.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& info = CTools::battle().deployedAnimals[i];
        EXPECT_EQ(info._bodyID, saved[i].body());
        EXPECT_NEAR(info._resetPosition.x, saved[i].posX, 1e-3f);
        EXPECT_NEAR(info._resetPosition.z, saved[i].posZ, 1e-3f);
    }
}

// An army of pure animals whose weight is exactly `target`, found among the catalogue's
// weights; empty when none is found.
std::vector<int> ArmyWeighing(int target) {
    // Maps a weight to one army that has it, starting from the empty army at 0. Each round adds
    // one animal, so the target is met with as few animals as possible, up to 12. With weights of
    // 3 and 5 and a target of 11, round one reaches 3 and 5, round two 6, 8 and 10, and round
    // three 11 as 3, 3 and 5.
    std::map<int, std::vector<int>> reach{{0, {}}};
    for (int round = 0; round < 12; ++round) {
        // New armies go into a copy, so that weights found in this round are not extended again
        // within it.
        std::map<int, std::vector<int>> next = reach;
        for (const auto& [weight, army] : reach)
            for (int s = 0; s < 35; ++s) {
                const int w = weight + zarnoth::SpeciesTable::GetMass(s, s);
                // Weights above the target are dropped, and the first army found for a weight is
                // kept.
                if (w > target || next.count(w)) continue;
                next[w] = army;
                next[w].push_back(s);
            }
        reach.swap(next);
        if (reach.count(target)) return reach[target];
    }
    return {};
}

// Leaving is allowed while the weight is at most the budget, so 500 itself must pass and anything
// above it must not.
TEST_F(EditArmyTest, TheArmyMayLeaveAtExactlyTheBudgetButNotOneKiloOver) {
    OpenEditArmy();
    // The seeded army goes first, so that the weight of the units deployed below is the whole
    // weight.
    zarnoth::AnimalPlacer::ClearDeployedAnimals();
    const std::vector<int> army = ArmyWeighing(zarnoth::WeightMeter::maxWeight);
    ASSERT_FALSE(army.empty());
    for (int s : army) {
        // An owned copy is added before each deployment, so the army does not outgrow the
        // collection.
        PersistenData::AddAnimalData(s, s);
        ASSERT_TRUE(AnimalPlacerGarage::DeployGarageAnimal(s, s, {}));
    }
    // The literal pins the budget itself: a changed maxWeight stops the test here.
    ASSERT_EQ(zarnoth::GetAllWeight(), 500);
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/back"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5)) << "500 kg may leave";

    OpenEditArmy();
    // One kilo more: the lightest pair that tips the scale over.
    for (int s = 0; s < 35 && zarnoth::GetAllWeight() <= 500; ++s) {
        // Species are tried in index order, and the loop ends as soon as the weight has passed
        // 500.
        PersistenData::AddAnimalData(s, s);
        AnimalPlacerGarage::DeployGarageAnimal(s, s, {});
    }
    ASSERT_GT(zarnoth::GetAllWeight(), 500);
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/back"));
    // Gives the page time to close, so that the next check would notice if the click had been
    // accepted.
    Run(1);
    EXPECT_TRUE(MenuGui::editingArmy()) << "too heavy to leave";
    EXPECT_TRUE(Told(zarnoth::Language::armyTooHeavy(), engine::Color::red()));
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// The whole loop through the player's input: the list, the statistics panel, Q to pick a
// unit in the garage, the formation list, the weight check and a restart.
TEST_F(EditArmyTest, AnArmyEditedByHandIsTheArmyOfTheNextStart) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/editArmy"));
    ASSERT_TRUE(RunUntil([] { return MenuGui::editingArmy() && !MenuGui::state().menuBusy; }, 5));
    Run(0.3f);
    // Addressed by name without an index, which is clear at this point because the crows have the
    // one row in the list.
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/Scroll/Viewport/Content/animalRow"));
    Run(0.3f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Click("MenuGui/statistics/add1"));
        Run(0.4f);
    }
    // Three seeded units and the three crows just added.
    ASSERT_EQ(CTools::battle().deployedAnimals.size(), 6u);

    // Q picks a unit in the garage and asks whether to take it out.
    runtime.scripted->TapKey(engine::KeyCode::Q);
    Run(0.4f);
    ASSERT_TRUE(Shown("MenuGui/inventoryAnimals/undeploy"));
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/undeploy/yes"));
    Run(0.5f);
    ASSERT_EQ(CTools::battle().deployedAnimals.size(), 5u);

    // The formation list: "Row".
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/formation"));
    Step(2);
    // The open list is looked up by its own name, outside the MenuGui path. Item 4 is the same
    // entry that SetValue(4) picks elsewhere: the row formation.
    ASSERT_TRUE(Click("Dropdown List/Item 4"));
    Step(2);
    // Counted after the removal, since the formation for five units differs from the one for six.
    const int n = static_cast<int>(CTools::battle().deployedAnimals.size());
    for (int i = 0; i < n; ++i) {
        const engine::Vector3 expected =
            zarnoth::AnimalPlacer::GetFormationPosition(zarnoth::ArmyPlaceType::row, i, n);
        EXPECT_LT(
            engine::Vector3::Distance(CTools::battle().deployedAnimals[i]._resetPosition, expected),
            1e-3f);
    }

    // A test army over the budget cannot leave; without it the army can.
    std::vector<zarnoth::AnimalBody*> heavy;
    for (int i = 0; i < 6; ++i) {
        PersistenData::AddAnimalData(Id(animalName::elephant), Id(animalName::elephant));
        // The returned units are kept, so that exactly these can be taken out again and the edited
        // army is left as it was.
        heavy.push_back(AnimalPlacerGarage::DeployGarageAnimal(Id(animalName::elephant),
                                                               Id(animalName::elephant), {}));
    }
    ASSERT_GT(zarnoth::GetAllWeight(), zarnoth::WeightMeter::maxWeight);
    // Escape has to go through the same weight check as the back button.
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    Run(1);
    EXPECT_TRUE(MenuGui::editingArmy());
    EXPECT_TRUE(Told(zarnoth::Language::armyTooHeavy(), engine::Color::red()));
    for (zarnoth::AnimalBody* unit : heavy) AnimalPlacerGarage::RemoveGarageUnit(unit);
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    // Copied out before the restart, so that the comparison does not look at records which the
    // restart replaces.
    std::vector<zarnoth::DeployedUnit> army;
    for (const auto& unit : PersistenData::records().settings->deployedArmy) army.push_back(unit);
    ASSERT_EQ(army.size(), 5u);

    Restart();
    // Compares whole units in order, so a unit that was lost, swapped or moved fails the test.
    EXPECT_EQ(PersistenData::records().settings->deployedArmy, army);
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), 5u);
}

}  // namespace
}  // namespace menu_test
