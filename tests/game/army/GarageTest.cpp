/*
 * Checks the menu's garage, the choice of a first army and the daily offer by driving the menu
 * scene and reading back the units, the interface and the stored records. GarageTest starts from a
 * player with three deployed units and measures them in the garage's own frame, where the
 * rectangle ends at 12 along x and 10 along z. FirstArmyTest starts with nothing saved, and other
 * tests call a single rule directly. Game time is advanced by Run, RunUntil and Step, so an effect
 * that needs frames is checked after one of these.
 */
#include <string>
#include <utility>
#include <vector>

#include "../menu/MenuFixture.h"
#include "army/AnimalPlacerGarage.h"
#include "army/ChooseFirstArmy.h"
#include "army/DailyOffer.h"
#include "army/MoneyIconCounter.h"
#include "battle/AnimalBody.h"
#include "catalogue/SpeciesTable.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"

namespace army_test {
namespace {

using zarnoth::animalName;
using zarnoth::AnimalPlacerGarage;
using zarnoth::CTools;
using zarnoth::MaterialType;
using zarnoth::PersistenData;

// The menu scene of a player who owns two foxes and a deer with a snake's head.
class GarageTest : public menu_test::MenuTest {
  protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use Unit(0) to
    // Unit(2) without checking the index themselves.
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(CTools::battle().deployedAnimals.size(), 3u);
    }
    static int Id(animalName n) { return static_cast<int>(n); }
    // Turns a world position into garage coordinates, so the limits and the saved spots can be
    // compared as plain numbers wherever the garage stands.
    static engine::Vector3 Local(engine::Vector3 world) {
        return AnimalPlacerGarage::garage()._transform->InverseTransformPoint(world);
    }
    // The index is not checked, so it must be below deployedAnimals.size(). The list keeps the
    // unit; callers get a plain pointer that must not outlive it.
    static zarnoth::AnimalBody* Unit(int i) {
        return CTools::battle().deployedAnimals[i]._deployedAnimal.get();
    }
};

TEST_F(GarageTest, TheSavedArmyStandsOnItsSavedSpots) {
    const engine::Vector3 local = Local(Unit(1)->transform()->position());
    EXPECT_NEAR(local.x, 4, 0.5f);
    EXPECT_NEAR(local.z, -1, 0.5f);
    // A player who already has an army is not asked to choose a first one.
    EXPECT_FALSE(Ui("chooseFirstArmy"));
}

TEST_F(GarageTest, UnitsPushedOutOfTheRectangleArePutBackOnItsEdgeWithinAMoment) {
    engine::Transform* frame = AnimalPlacerGarage::garage()._transform.get();
    // Unit 0 is put 18 past the x edge at 12, and unit 1 is put 15 past the z edge at -10. Each
    // breaks one limit, so the two axes are tested separately.
    Unit(0)->transform()->SetPosition(frame->TransformPoint({30, 0, 0}));
    Unit(1)->transform()->SetPosition(frame->TransformPoint({0, 0, -25}));
    // The test calls nothing to bring the units back; the running scene has to do it within these
    // 0.2 s.
    Run(0.2f);
    EXPECT_NEAR(Local(Unit(0)->transform()->position()).x, 12, 0.3f);
    EXPECT_NEAR(Local(Unit(1)->transform()->position()).z, -10, 0.3f);
    // This point is inside the rectangle on both axes but 3 above the floor, so it shows that the
    // limits leave the height alone.
    const engine::Vector3 inside =
        AnimalPlacerGarage::CaculateDeployedAnimalPos(frame->TransformPoint({5, 3, -4}));
    EXPECT_NEAR(Local(inside).y, 3, 1e-3f) << "the height is kept";
}

TEST_F(GarageTest, NoUnitWandersWhileTheArmyIsBeingEdited) {
    // The menu type is set before the reset and the run, so the whole ten seconds pass in the
    // edit-army menu.
    zarnoth::MenuGui::state()._menuGUIType = zarnoth::MenuGui::menuGUIType::editArmyMenu;
    AnimalPlacerGarage::ResetGarageUnits();
    // The positions are taken after ResetGarageUnits, so a move made by the reset itself is not
    // counted as wandering.
    std::vector<engine::Vector3> before;
    for (int i = 0; i < 3; ++i) before.push_back(Unit(i)->transform()->position());
    Run(10);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(engine::Vector3::Distance(Unit(i)->transform()->position(), before[i]), 0.5f);
    // The second half is the control: the same units, measured from the same starting positions,
    // must move once the main menu is back. Without it, units that could not move at all would
    // pass the first half.
    zarnoth::MenuGui::state()._menuGUIType = zarnoth::MenuGui::menuGUIType::mainMenu;
    Run(12);
    // The largest distance is kept because one unit that has wandered more than 1 is enough.
    float moved = 0;
    for (int i = 0; i < 3; ++i)
        moved =
            std::max(moved, engine::Vector3::Distance(Unit(i)->transform()->position(), before[i]));
    EXPECT_GT(moved, 1) << "outside the edit-army menu they wander";
}

TEST_F(GarageTest, SavingTheGarageStoresWhereTheUnitsStandAtGroundLevel) {
    engine::Transform* frame = AnimalPlacerGarage::garage()._transform.get();
    // The unit is lifted to 2.5 so that the zero expected for posY cannot come from a unit that
    // already stood on the floor.
    Unit(2)->transform()->SetPosition(frame->TransformPoint({6, 2.5f, 7}));
    AnimalPlacerGarage::SaveGarageArmy();
    const auto army = PersistenData::ReadSavedSettings().deployedArmy;
    ASSERT_EQ(army.size(), 3u);
    EXPECT_NEAR(army[2].posX, 6, 1e-3f);
    EXPECT_NEAR(army[2].posZ, 7, 1e-3f);
    for (const auto& unit : army) EXPECT_EQ(unit.posY, 0);

    // Removal takes the unit out of the deployed list, 3 down to 2, and a null unit is refused
    // with false.
    EXPECT_TRUE(AnimalPlacerGarage::RemoveGarageUnit(Unit(2)));
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), 2u);
    EXPECT_FALSE(AnimalPlacerGarage::RemoveGarageUnit(nullptr));
}

TEST_F(GarageTest, FirstArmyTakesEveryCopyOfTheFirstEightPairs) {
    PersistenData::records().myAnimals.clear();
    // Ten different pairs get one copy each, and the next two calls raise pair 0 to three copies.
    // The first eight pairs then give 3 + 7 = 10 units, while pairs 8 and 9 are left out, which
    // the check on body() below confirms.
    for (int i = 0; i < 10; ++i) PersistenData::AddAnimalData(i, i);
    PersistenData::AddAnimalData(0, 0);
    PersistenData::AddAnimalData(0, 0);
    AnimalPlacerGarage::BuildFirstArmy();
    const auto& army = PersistenData::records().settings->deployedArmy;
    EXPECT_EQ(army.size(), 10u) << "3 copies of the first pair and one of each of the next 7";
    for (const auto& unit : army) {
        EXPECT_LT(unit.body(), 8);
        // The spots are random, so only their range can be checked: from -12 up to but not
        // including 12 along x, and likewise for 10 along z, which is the garage rectangle.
        EXPECT_GE(unit.posX, -12);
        EXPECT_LT(unit.posX, 12);
        EXPECT_GE(unit.posZ, -10);
        EXPECT_LT(unit.posZ, 10);
    }
}

TEST_F(GarageTest, TheDailyOfferSellsForExactlyItsPriceAndRefusesOneSPLess) {
    auto* offer = Ui("MenuGui/dailyOffer/offer0")->GetComponent<zarnoth::DailyOffer>();
    ASSERT_GE(offer->index, 0) << "the offer is shown with the main menu";
    // The offer costs ten times the sell price of its species. The cost is worked out from the
    // same function the offer uses for that day, so the test does not depend on the date.
    const int cost = zarnoth::DailyOffer::GetAnimalSellPrice(offer->index) * 10;
    const int before = PersistenData::GetOwnedCount(offer->index, offer->index);

    // One SP short: the button still takes the click, but neither the balance nor the owned count
    // may change, and the last message must name the cost first and the balance second.
    PersistenData::records().gameData->SP = cost - 1;
    ASSERT_TRUE(Click("MenuGui/dailyOffer/offer0"));
    EXPECT_EQ(PersistenData::records().gameData->SP, cost - 1);
    EXPECT_EQ(PersistenData::GetOwnedCount(offer->index, offer->index), before);
    ASSERT_FALSE(CTools::state().ColorMessList.empty());
    EXPECT_EQ(CTools::state().ColorMessList.back().mess,
              zarnoth::Language::notEnoughSP() + " " +
                  zarnoth::Language::Format("sp_needed",
                                            {std::to_string(cost), std::to_string(cost - 1)}));

    PersistenData::records().gameData->SP = cost;
    ASSERT_TRUE(Click("MenuGui/dailyOffer/offer0"));
    EXPECT_EQ(PersistenData::records().gameData->SP, 0);
    Run(0.5f);
    EXPECT_EQ(PersistenData::ReadGameData().SP, 0) << "paid and saved at once";
    EXPECT_EQ(Ui("MenuGui/MainMenu/money/amount")->GetComponent<engine::Text>()->text(), "0");
    // The animal comes out of the box, and the player keeps it.
    ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 10));
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/statistics/add2"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_EQ(PersistenData::GetOwnedCount(offer->index, offer->index), before + 1);
}

// A new player's first start: nothing saved, so the game asks for a first army.
class FirstArmyTest : public menu_test::MenuTest {
  protected:
    // Calls GameTest::SetUp in place of MenuTest::SetUp, so what the menu fixture would prepare is
    // absent when Boot runs.
    void SetUp() override {
        GameTest::SetUp();
        Boot();
    }
    // The settings can still be empty on a first start, so they are tested before the army inside
    // them is read.
    static bool ArmyBuilt() {
        const auto& settings = PersistenData::records().settings;
        return settings && !settings->deployedArmy.empty();
    }
};

// The choice destroys the panel; the routine waiting on it sees that frame out and builds the
// army (whose spots are drawn from the random stream) at the first fixed step of the next.
TEST_F(FirstArmyTest, TheFirstArmyIsBuiltInTheFrameAfterTheChoice) {
    ASSERT_TRUE(RunUntil([] { return Shown("chooseFirstArmy/window/fire"); }, 5));
    ASSERT_FALSE(ArmyBuilt());
    ASSERT_TRUE(Click("chooseFirstArmy/window/fire"));
    Step(1, 0.05);  // two whole fixed steps in the frame the panel dies in
    EXPECT_FALSE(ArmyBuilt()) << "built in the frame of the choice";
    Step(1, 0.05);
    EXPECT_TRUE(ArmyBuilt()) << "not built at the first fixed step after it";
    EXPECT_FALSE(Ui("chooseFirstArmy"));
}

TEST(FirstArmyChoice, EachElementGivesItsAnimalsBodyFirst) {
    using a = animalName;
    using Army = std::vector<std::pair<animalName, animalName>>;
    // The armies are compared as ordered lists of ordered pairs, so {fox, coyote} and {coyote,
    // fox} count as different results. The none entry expects an empty army.
    const std::pair<MaterialType, Army> cases[] = {
        {MaterialType::fire, {{a::fox, a::coyote}, {a::fox, a::fox}, {a::ant, a::ant}}},
        {MaterialType::water,
         {{a::crab, a::penguin},
          {a::penguin, a::goose},
          {a::crab, a::snake},
          {a::goose, a::goose}}},
        {MaterialType::air, {{a::deer, a::crow}, {a::condor, a::barnOwl}, {a::barnOwl, a::crow}}},
        {MaterialType::rock, {{a::wolf, a::goat}, {a::goat, a::possum}, {a::chicken, a::chicken}}},
        {MaterialType::none, {}},
    };
    for (const auto& [type, army] : cases)
        EXPECT_EQ(zarnoth::ChooseFirstArmy::ArmyOf(type), army) << static_cast<int>(type);
}

class MoneyTest : public testing_support::GameTest {};

TEST_F(MoneyTest, TheBalanceNeverGoesBelowZero) {
    PersistenData::records().gameData = zarnoth::GameData{};
    PersistenData::records().gameData->SP = 30;
    // 30 - 50 would be -20; the balance stops at 0 instead.
    zarnoth::MoneyIconCounter::AddSPMoneyCount(-50);
    EXPECT_EQ(PersistenData::records().gameData->SP, 0);
}

TEST_F(GarageTest, DailyPriceOffsetAndSpeciesFollowTheDayOfTheYear) {
    ASSERT_EQ(zarnoth::SpeciesTable::Count(), 35);
    const int base = zarnoth::SpeciesTable::Get(3)->price;
    // The offset is (day of the year * 3) % 5 - 2. Day 1 gives 3 - 2 = +1, day 2 gives 1 - 2 = -1
    // and day 5 gives 0 - 2 = -2. 31 December 2028 is day 366 because of the leap day, and gives 3
    // - 2 = +1.
    const std::pair<engine::LocalDate, int> days[] = {{{2027, 1, 1}, +1},
                                                      {{2027, 1, 2}, -1},
                                                      {{2027, 1, 5}, -2},
                                                      {{2028, 12, 31}, (366 * 3) % 5 - 2}};
    for (const auto& [date, offset] : days) {
        // The date is copied into the lambda under its own name, since the provider is called
        // after this line and a structured binding cannot be captured directly before C++20.
        engine::SystemInfo::SetDateProvider([date = date] { return date; });
        EXPECT_EQ(zarnoth::DailyOffer::GetAnimalSellPrice(3), base + offset) << date.day;
    }

    engine::SystemInfo::SetDateProvider([] { return engine::LocalDate{2027, 1, 10}; });
    zarnoth::DailyOffer first, second;
    // On day 10 the unshifted offer shows species 10, and a shift of 1 moves it on by 7 to 17.
    second.shift = 1;
    first.ShowOffer();
    second.ShowOffer();
    EXPECT_EQ(first.index, 10);
    EXPECT_EQ(second.index, 17);
}

}  // namespace
}  // namespace army_test
