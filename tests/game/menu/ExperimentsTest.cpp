/*
 * Tests the fusion page and the ways an animal enters or leaves the collection. The fixture boots
 * with a small saved collection; the tests fill the two slots of MixMachine through the list or
 * directly, start the fusion and wait for the statistics panel that offers the result. Until the
 * player clicks add2, the result exists just as the pair animalToSellBody and animalToSellHead in
 * the menu state, while the two source animals are already gone. The checks therefore follow SP,
 * owned counts, army and garage on both sides of that click, and the last test adds a restart.
 */
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "army/AnimalPlacerGarage.h"
#include "army/AnimalScrollViewItem.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "core/ColorMess.h"
#include "engine/input/ScriptedInput.h"
#include "localisation/Language.h"
#include "menu/ExperimentsPage.h"

namespace menu_test {
namespace {

using zarnoth::animalName;
using zarnoth::CTools;
using zarnoth::FusionItem;
using zarnoth::MenuGui;
using zarnoth::MixMachine;
using zarnoth::PersistenData;
using zarnoth::SpeciesUnits;

int Id(animalName n) {
    return static_cast<int>(n);
}

// The seeded player (two foxes and a deer with a snake's head, all deployed) also owns two
// crows and a goose outside the army.
class ExperimentsTest : public MenuTest {
  protected:
    // Two crows allow a fusion within one species, and the goose gives a partner for one across
    // species. They are saved before Boot, so a start that reads from disk finds them.
    void SetUp() override {
        GameTest::SetUp();
        SeedPlayer();
        PersistenData::AddAnimalData(Id(animalName::crow), Id(animalName::crow));
        PersistenData::AddAnimalData(Id(animalName::crow), Id(animalName::crow));
        PersistenData::AddAnimalData(Id(animalName::goose), Id(animalName::goose));
        ASSERT_TRUE(PersistenData::SaveData());
        Boot();
    }
    void OpenExperiments() {
        ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/experiment", MenuGui::menuGUIType::experimentsMenu));
        Run(1);
    }
    // Skips children that are no longer alive. Pressing a row changes the list, so fetch the rows
    // again afterwards.
    static std::vector<FusionItem*> Rows() {
        std::vector<FusionItem*> rows;
        engine::Transform* content =
            Ui("MenuGui/experiments/selector/list/Viewport/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* child = content->GetChild(i)->gameObject();
            if (auto* row = child->alive() ? child->GetComponent<FusionItem>() : nullptr)
                rows.push_back(row);
        }
        return rows;
    }
    // Gives null when the species has no row, which is why the tests assert the result before
    // using it.
    static FusionItem* Row(animalName species) {
        for (FusionItem* row : Rows())
            if (row->IsSpecies(species)) return row;
        return nullptr;
    }
    // Matches the text alone and ignores the colour; messages from earlier in the test count too.
    static bool Told(const std::string& text) {
        for (const zarnoth::ColorMess& m : CTools::state().ColorMessList)
            if (m.mess == text) return true;
        return false;
    }
};

// The list goes by copies owned, whether deployed or not: the foxes have a row although both stand
// in the army. A copy placed in the machine is taken off its row's count, so the crows go from 2
// to 1.
TEST_F(ExperimentsTest, TheListHoldsPureSpeciesLessTheCopiesInTheMachine) {
    OpenExperiments();
    EXPECT_EQ(Rows().size(), 3u) << "fox, crow and goose: the deer with a snake's head is fused";
    ASSERT_TRUE(Row(animalName::crow));
    EXPECT_EQ(Row(animalName::crow)->qnt, 2);

    Row(animalName::crow)->pressButton();
    Run(1.5f);
    EXPECT_EQ(MixMachine::GetAnimalBody1()->animal, Id(animalName::crow));
    EXPECT_EQ(Menu().experiments().CurrentView(), zarnoth::AnimalBuyMixStateType::mixMachine2)
        << "on to the second slot";
    ASSERT_TRUE(Row(animalName::crow));
    EXPECT_EQ(Row(animalName::crow)->qnt, 1) << "one crow is in the machine";
}

// Both refusals must leave everything as it was. First the machine is empty, then it is full but
// the player is one SP short.
TEST_F(ExperimentsTest, MixingNeedsTwoSlotsAndTheFusionsPrice) {
    OpenExperiments();
    const int sp = PersistenData::records().gameData->SP;
    Menu().experiments().MixSelected();
    Run(0.5f);
    EXPECT_TRUE(Told(zarnoth::Language::mixNeedsTwoError()));
    EXPECT_EQ(PersistenData::records().gameData->SP, sp);

    // Fills the slots directly, past the list, so the test does not depend on the page changing
    // views.
    MixMachine::MixFirstAnimalBody(SpeciesUnits::GetAnimalBody(Id(animalName::crow)));
    MixMachine::MixSecondAnimalBody(SpeciesUnits::GetAnimalBody(Id(animalName::goose)));
    const int price = zarnoth::ExperimentsPage::kFusionPrice;
    PersistenData::records().gameData->SP = price - 1;
    Menu().experiments().MixSelected();
    Run(0.5f);
    // The message names the price first and the player's balance second, and the balance here is
    // the price less one.
    EXPECT_TRUE(Told(zarnoth::Language::notEnoughSP() + " " +
                     zarnoth::Language::Format(
                         "sp_needed", {std::to_string(price), std::to_string(price - 1)})));
    EXPECT_EQ(PersistenData::records().gameData->SP, price - 1);
    // A refused fusion must not leave the menu locked.
    EXPECT_FALSE(MenuGui::state().menuBusy);
    EXPECT_EQ(PersistenData::GetOwnedCount(Id(animalName::crow), Id(animalName::crow)), 2);
}

// Follows the count of crows through a fusion: 2 owned, 0 once both are used, and 1 when the
// result is kept.
TEST_F(ExperimentsTest, TwoCopiesOfOneSpeciesFuseIntoThatPureAnimal) {
    OpenExperiments();
    MixMachine::MixFirstAnimalBody(SpeciesUnits::GetAnimalBody(Id(animalName::crow)));
    MixMachine::MixSecondAnimalBody(SpeciesUnits::GetAnimalBody(Id(animalName::crow)));
    // Exactly the price, so the fusion must be allowed at equality and must bring the balance to
    // 0.
    PersistenData::records().gameData->SP = zarnoth::ExperimentsPage::kFusionPrice;
    Menu().experiments().MixSelected();
    // Checked with no time run since the call, so the menu has to be locked at once and not some
    // frames later.
    EXPECT_TRUE(MenuGui::state().menuBusy) << "busy through the machine's show";
    ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 15));
    Run(0.3f);
    EXPECT_EQ(PersistenData::records().gameData->SP, 0);
    EXPECT_EQ(PersistenData::GetOwnedCount(Id(animalName::crow), Id(animalName::crow)), 0)
        << "both copies used";
    // The result is waiting in the menu state and is not owned yet, which is why the count above
    // is still 0.
    EXPECT_EQ(MenuGui::state().animalToSellBody, Id(animalName::crow));
    EXPECT_EQ(MenuGui::state().animalToSellHead, Id(animalName::crow));
    ASSERT_TRUE(Click("MenuGui/statistics/add2"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_EQ(PersistenData::GetOwnedCount(Id(animalName::crow), Id(animalName::crow)), 1);
    // Read back through ReadGameData, to show that the payment was stored and not just taken from
    // the live record.
    EXPECT_EQ(PersistenData::ReadGameData().SP, 0) << "saved";
}

// Both foxes are deployed, so using one must also take a unit out of the army. Of three units two
// remain, in the saved settings and in the garage alike. SP is not set here, so the seeded balance
// has to cover the price.
TEST_F(ExperimentsTest, FusingAnArmyAnimalShortensTheArmyAndTheGarage) {
    OpenExperiments();
    MixMachine::MixFirstAnimalBody(SpeciesUnits::GetAnimalBody(Id(animalName::fox)));
    MixMachine::MixSecondAnimalBody(SpeciesUnits::GetAnimalBody(Id(animalName::goose)));
    Menu().experiments().MixSelected();
    ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 15));
    EXPECT_EQ(PersistenData::GetOwnedCount(Id(animalName::fox), Id(animalName::fox)), 1);
    EXPECT_EQ(PersistenData::records().settings->deployedArmy.size(), 2u)
        << "one fox left the army";
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), 2u) << "and the garage";
    // Noted before the click, because the pair is needed after the panel has closed.
    const int body = MenuGui::state().animalToSellBody;
    const int head = MenuGui::state().animalToSellHead;
    // Which of the two gives the body is left open; the test asks just that body and head differ.
    EXPECT_NE(body, head);
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/statistics/add2"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_EQ(PersistenData::GetOwnedCount(body, head), 1);
    EXPECT_TRUE(Told(zarnoth::Language::GetAddedToWarehouseString(
        zarnoth::GetNewName(static_cast<animalName>(body), static_cast<animalName>(head)))));
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// Every way the collection changes, through the player's clicks, then a restart.
TEST_F(ExperimentsTest, BuyKeepSellFuseDeployAndFindItAllAgain) {
    // Has to cover both the purchase and the later fusion, as no SP is added in between.
    PersistenData::records().gameData->SP = 200;
    // Buy a random animal and keep it; pressing keep twice keeps one.
    ASSERT_TRUE(Click("MenuGui/MainMenu/orderAnimal"));
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/boxConfirm/yes"));
    ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 10));
    Run(0.3f);
    const int bought = MenuGui::state().animalToSellBody;
    // Taken while the offer is open and before it is accepted. If the offer were a fox, this would
    // be 2 and the check below would expect 3.
    const int before = PersistenData::GetOwnedCount(bought, bought);
    ASSERT_TRUE(Click("MenuGui/statistics/add2"));
    // The result is ignored on purpose: the button may already be gone, and what counts is that no
    // second copy is added.
    Click("MenuGui/statistics/add2");
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_EQ(PersistenData::GetOwnedCount(bought, bought), before + 1);

    // Sell a crow from the edit-army list.
    ASSERT_TRUE(Click("MenuGui/MainMenu/editArmy"));
    ASSERT_TRUE(RunUntil([] { return MenuGui::editingArmy() && !MenuGui::state().menuBusy; }, 5));
    Run(0.5f);
    zarnoth::AnimalScrollViewItem* crowRow = nullptr;
    engine::Transform* content =
        Ui("MenuGui/inventoryAnimals/Scroll/Viewport/Content")->transform();
    // Looks for the crow by its body, and tests that pointer first because a row may have none.
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* row =
                content->GetChild(i)->gameObject()->GetComponent<zarnoth::AnimalScrollViewItem>())
            if (row->body && row->body->animal == Id(animalName::crow)) crowRow = row;
    ASSERT_TRUE(crowRow);
    crowRow->pressButton();
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/statistics/sell"));
    Run(0.6f);
    EXPECT_EQ(PersistenData::GetOwnedCount(Id(animalName::crow), Id(animalName::crow)), 1);
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));

    // Fuse the last crow with the goose through the list and keep the result.
    OpenExperiments();
    ASSERT_TRUE(Row(animalName::crow));
    Row(animalName::crow)->pressButton();
    Run(1.5f);
    ASSERT_TRUE(Row(animalName::goose));
    Row(animalName::goose)->pressButton();
    Run(1.5f);
    // With both slots filled the page must have moved on by itself to the view with the fusion
    // button.
    ASSERT_EQ(Menu().experiments().CurrentView(), zarnoth::AnimalBuyMixStateType::mixMachineOutput);
    ASSERT_TRUE(Click("MenuGui/experiments/fusion"));
    ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 15));
    Run(0.3f);
    // Read while the offer is still open; the pair identifies the fused animal for the rest of the
    // test.
    const int body = MenuGui::state().animalToSellBody;
    const int head = MenuGui::state().animalToSellHead;
    ASSERT_TRUE(Click("MenuGui/statistics/add2"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_EQ(PersistenData::GetOwnedCount(body, head), 1);

    // Put the fused animal into the army.
    ASSERT_TRUE(Click("MenuGui/MainMenu/editArmy"));
    ASSERT_TRUE(RunUntil([] { return MenuGui::editingArmy() && !MenuGui::state().menuBusy; }, 5));
    Run(0.5f);
    // Uses the content object found on the first visit, so the list must outlive closing and
    // opening the page. Body and head must both match, as a pure animal could share one of them.
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* row =
                content->GetChild(i)->gameObject()->GetComponent<zarnoth::AnimalScrollViewItem>())
            if (row->body && row->body->animal == body && row->head && row->head->animal == head)
                row->pressButton();
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/statistics/add1"));
    Run(0.5f);
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    // These are copies and not references, so they keep the state from before the restart.
    const auto owned = PersistenData::records().myAnimals;
    const auto army = PersistenData::records().settings->deployedArmy;
    const int sp = PersistenData::records().gameData->SP;

    Restart();
    EXPECT_EQ(PersistenData::records().myAnimals, owned);
    EXPECT_EQ(PersistenData::records().settings->deployedArmy, army);
    EXPECT_EQ(PersistenData::records().gameData->SP, sp);
    // The saved army could match while the garage stayed empty, so the units themselves are
    // searched for the fused pair.
    bool fusedInGarage = false;
    for (const auto& info : CTools::battle().deployedAnimals)
        fusedInGarage |= info._bodyID == body && info._headID == head;
    EXPECT_TRUE(fusedInGarage);
}

}  // namespace
}  // namespace menu_test
