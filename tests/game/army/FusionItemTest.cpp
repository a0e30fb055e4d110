/*
 * Checks the rows of the fusion list: what a row shows, and what a press on it does. A press loads
 * the row's species into the mix machine slot that the menu has in view, tells the menu and then
 * blocks further presses until EnablePressing is called. The fake menu stands in for the host, so
 * a test chooses the view and counts the picks. The pressable flag is shared by the rows, whereas
 * a disabled row refuses presses on its own.
 */
#include <gtest/gtest.h>

#include "ArmyFixture.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusionRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"
#include "render/SpeciesIcons.h"

namespace army_test {
namespace {

using zarnoth::AnimalBuyMixStateType;
using zarnoth::FusionItem;
using zarnoth::MixMachine;
using zarnoth::SpeciesUnits;

// The experiments menu, recorded: the camera's view and the picks it was told of.
struct FakeMenu : zarnoth::FusionListHost {
    // The test sets the view before a press; picks grows by one for each press that reached the
    // menu.
    AnimalBuyMixStateType view = AnimalBuyMixStateType::mixMachine1;
    int picks = 0;
    AnimalBuyMixStateType CurrentView() const override { return view; }
    void FusionItemPicked() override { ++picks; }
};

class FusionItemTest : public ArmyTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because it builds the species templates that GetAnimalBody
        // returns below.
        ArmyTest::SetUp();
        // The labels are compared with English text, so the language is fixed.
        zarnoth::Language::currentlanguage(zarnoth::LanguageType::english);
        // Gives the deer a known material, from which the test works out the icon's expected
        // colour.
        SpeciesUnits::GetAnimalBody(kDeer)->animalType = zarnoth::MaterialType::water;
        zarnoth::BuildMixMachine(engine::GameObject::Create("FusionMachineAnchor")->transform());
        rowTemplate = zarnoth::LoadFusionRowTemplate(zarnoth::CTools::canvas()->transform());
        ASSERT_NE(rowTemplate, nullptr);
    }

    FusionItem* Row(zarnoth::FusionListHost* host) {
        FusionItem* row =
            zarnoth::CreateFusionRow(*rowTemplate, zarnoth::CTools::canvas()->transform(), host);
        // A function that returns a value can't use ASSERT, so a failure is only recorded here.
        EXPECT_NE(row, nullptr);
        return row;
    }
    FusionItem* DeerRow(int n = 3) {
        FusionItem* row = Row(&menu);
        EXPECT_TRUE(row->Setup(SpeciesUnits::GetAnimalBody(kDeer), n));
        return row;
    }
    static engine::Text* Label(const FusionItem& row) {
        // The label is the template's first child and the icon its second; reordering the layout
        // breaks these two helpers.
        return row.transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    }
    static engine::Image* Icon(const FusionItem& row) {
        return row.transform()->GetChild(1)->gameObject()->GetComponent<engine::Image>();
    }
    // A press on the row's button, as the pointer gives it.
    static void Press(const FusionItem& row) {
        // Goes through the button instead of calling the row, so whatever stops a press in the
        // game stops it here too.
        row.gameObject()->GetComponentInChildren<engine::Button>()->Press();
    }

    engine::GameObject* rowTemplate = nullptr;
    FakeMenu menu;
};

TEST_F(FusionItemTest, ARowShowsItsSpeciesAndTheCopiesFree) {
    FusionItem* row = DeerRow(3);
    EXPECT_EQ(Label(*row)->text(), "Deer [3]");
    EXPECT_EQ(Icon(*row)->sprite, zarnoth::SpeciesIcons::GetSprite(kDeer));
    EXPECT_EQ(Icon(*row)->color, zarnoth::GetColorByMaterialType(zarnoth::MaterialType::water));
    EXPECT_TRUE(row->IsSpecies(zarnoth::animalName::deer));
    EXPECT_FALSE(row->IsSpecies(zarnoth::animalName::crow));
    EXPECT_EQ(row->GetSpecies(), zarnoth::animalName::deer);
    // 3 + 2 makes 5. Zero and negative amounts are ignored, so the count doesn't drop to 1 with
    // the -4.
    row->AddQuantity(2);
    row->AddQuantity(0);
    row->AddQuantity(-4);
    EXPECT_EQ(row->qnt, 5);
    EXPECT_EQ(Label(*row)->text(), "Deer [5]");
}

class FusionSetupRefusalTest : public FusionItemTest, public testing::WithParamInterface<int> {};

TEST_P(FusionSetupRefusalTest, NoCopiesFreeMeansNoRow) {
    FusionItem* row = Row(&menu);
    // A refused Setup must leave the row as it was created: no copies, no species, no label.
    EXPECT_FALSE(row->Setup(SpeciesUnits::GetAnimalBody(kDeer), GetParam()));
    EXPECT_EQ(row->qnt, 0);
    EXPECT_EQ(row->GetSpecies(), zarnoth::animalName::unknown);
    EXPECT_EQ(Label(*row)->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Counts, FusionSetupRefusalTest, testing::Values(0, -1));

struct PickCase {
    // The view to press in, and which of the two slots must then hold the deer.
    AnimalBuyMixStateType view;
    bool first, second;
};
class FusionPickTest : public FusionItemTest, public testing::WithParamInterface<PickCase> {};

TEST_P(FusionPickTest, APressLoadsTheSlotInViewAndHandsBackToTheMenu) {
    FusionItem* row = DeerRow();
    menu.view = GetParam().view;
    Press(*row);
    const zarnoth::AnimalBody* deer = SpeciesUnits::GetAnimalBody(kDeer);
    // Pointers are compared, so the slot must hold the species' template itself, not a copy of it.
    EXPECT_EQ(MixMachine::GetAnimalBody1(), GetParam().first ? deer : nullptr);
    EXPECT_EQ(MixMachine::GetAnimalBody(), GetParam().second ? deer : nullptr);
    EXPECT_EQ(menu.picks, 1);
    EXPECT_FALSE(FusionItem::presses().pressable);

    // Until the menu has moved on, further presses go nowhere.
    menu.view = AnimalBuyMixStateType::mixMachine2;
    MixMachine::DestryAllAnimalBodyToMix();
    Press(*row);
    EXPECT_EQ(menu.picks, 1);
    EXPECT_EQ(MixMachine::GetAnimalBody(), nullptr);
    // The same press works again once presses are enabled, which shows that the flag alone had
    // held it back.
    FusionItem::EnablePressing();
    Press(*row);
    EXPECT_EQ(menu.picks, 2);
    EXPECT_EQ(MixMachine::GetAnimalBody(), deer);
}

// With the output in view neither slot is loaded, but the menu is still told of the pick.
INSTANTIATE_TEST_SUITE_P(Views, FusionPickTest,
                         testing::Values(PickCase{AnimalBuyMixStateType::mixMachine1, true, false},
                                         PickCase{AnimalBuyMixStateType::mixMachine2, false, true},
                                         PickCase{AnimalBuyMixStateType::mixMachineOutput, false,
                                                  false}));

TEST_F(FusionItemTest, ADisabledRowIsGreyedAndTakesNoPress) {
    FusionItem* row = DeerRow();
    // Read before disabling, since the row changes these colours in place; the check is for half
    // of whatever the template had.
    const float textAlpha = Label(*row)->color.a;
    const float iconAlpha = Icon(*row)->color.a;
    row->DisableItem();
    EXPECT_FLOAT_EQ(Label(*row)->color.a, textAlpha / 2);
    EXPECT_FLOAT_EQ(Icon(*row)->color.a, iconAlpha / 2);
    Press(*row);
    EXPECT_EQ(menu.picks, 0);
    EXPECT_EQ(MixMachine::GetAnimalBody1(), nullptr);
    EXPECT_TRUE(FusionItem::presses().pressable) << "the other rows still take presses";
}

TEST_F(FusionItemTest, ARowWithoutAMenuSaysSoOnceAndKeepsTheListPressable) {
    // Setup works without a host; only a press needs one.
    FusionItem* row = Row(nullptr);
    ASSERT_TRUE(row->Setup(SpeciesUnits::GetAnimalBody(kDeer), 1));
    Press(*row);
    Press(*row);
    // Two presses leave one message, so repeated presses don't fill the log.
    EXPECT_EQ(LogCount("no host"), 1);
    // No menu took the pick, so nobody would enable presses again; the flag must stay on for the
    // other rows.
    EXPECT_TRUE(FusionItem::presses().pressable);
    EXPECT_EQ(MixMachine::GetAnimalBody1(), nullptr);
}

}  // namespace
}  // namespace army_test
