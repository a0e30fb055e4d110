/*
 * Tests the rows of the animal list together with the army weight and life sums they depend on.
 * Rows are made from a loaded template and report presses to FakeList, which records them in place
 * of the real statistics panel. Whether a row fits follows from the weight of the deployed units,
 * and existing rows recheck it when the weightUpdated event is raised. The row picked last is kept
 * in state shared by the rows, so the order of presses matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmyFixture.h"
#include "army/AnimalScrollViewItem.h"
#include "army/ArmyWeight.h"
#include "army/WeightMeter.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/FusionRules.h"
#include "core/EventManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "persistence/SaveRecords.h"
#include "render/SpeciesIcons.h"

namespace army_test {
namespace {

using zarnoth::AnimalScrollViewItem;
using zarnoth::GetallLife;
using zarnoth::GetAllWeight;
using zarnoth::GetTotalWeight;
using zarnoth::MaterialType;
using zarnoth::SavedSettings;
using zarnoth::SpeciesUnits;

// Body masses giving a pure deer 165 kg (0.65 x 166 and 0.35 x 166 truncate to 107 and
// 58) and a pure crow 6 kg (4 + 2) or 5 kg (3 + 2).
constexpr int kDeerMass = 166;
constexpr int kCrowMass6kg = 7;
constexpr int kCrowMass5kg = 6;

// Weights are derived from these masses, so a test sets them before it reads a weight or creates a
// row.
void SetMasses(int deer, int crow) {
    army_test::SetSpeciesMass(kDeer, deer);
    army_test::SetSpeciesMass(kCrow, crow);
}

// Units standing in the garage now.
void Deploy(int body, int head, int count = 1) {
    // The entries carry a null unit, since the weight sum needs just the body and head species.
    // Nothing is raised here: rows that already exist keep their colour until the test raises
    // weightUpdated itself.
    for (int i = 0; i < count; ++i)
        zarnoth::CTools::battle().deployedAnimals.emplace_back(nullptr, body, head,
                                                               engine::Vector3{});
}

// The statistics panel, recorded.
struct FakeList : zarnoth::AnimalListHost {
    // A close is recorded with -1 for both species and a null row, so it can't be taken for an
    // open. The row pointer is not owned and serves for comparing identity.
    struct Call {
        bool open;
        int body, head;
        AnimalScrollViewItem* row;
    };
    std::vector<Call> calls;
    void OpenStatistics(int body, int head, AnimalScrollViewItem& row) override {
        calls.push_back({true, body, head, &row});
    }
    void CloseStatistics() override { calls.push_back({false, -1, -1, nullptr}); }
};

class AnimalListTest : public ArmyTest {
  protected:
    void SetUp() override {
        ArmyTest::SetUp();
        // The crow is made water while the deer is expected to be fire, so a fused row that
        // swapped the colours of body and head would be noticed.
        SpeciesUnits::GetAnimalBody(kCrow)->animalType = MaterialType::water;
        rowTemplate = zarnoth::LoadAnimalRowTemplate(zarnoth::CTools::canvas()->transform());
        // A fatal failure in SetUp keeps the test body from running, which matters because Row
        // dereferences the template.
        ASSERT_NE(rowTemplate, nullptr);
    }

    AnimalScrollViewItem* Row(int body, int head, int count, int id = 0) {
        AnimalScrollViewItem* row =
            zarnoth::CreateAnimalRow(*rowTemplate, zarnoth::CTools::canvas()->transform(), &list);
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and null is returned before Setup would touch the row.
        EXPECT_NE(row, nullptr);
        if (!row) return nullptr;
        row->Setup(SpeciesUnits::GetAnimalBody(body), SpeciesUnits::GetAnimalHead(head), count, id);
        return row;
    }

    // Gives null when the row has no such child. Shown treats that as not visible, while Icon and
    // Label need the child to exist.
    static engine::GameObject* Child(const AnimalScrollViewItem& row, const char* name) {
        engine::Transform* t = row.transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    static bool Shown(const AnimalScrollViewItem& row, const char* name) {
        engine::GameObject* child = Child(row, name);
        return child && child->activeSelf();
    }
    static engine::Image* Icon(const AnimalScrollViewItem& row, const char* name) {
        return Child(row, name)->GetComponent<engine::Image>();
    }
    static std::string Label(const AnimalScrollViewItem& row, const char* name) {
        return Child(row, name)->GetComponent<engine::Text>()->text();
    }
    static engine::Color Background(const AnimalScrollViewItem& row) {
        return row.GetComponent<engine::Image>()->color;
    }

    engine::GameObject* rowTemplate = nullptr;
    FakeList list;
};

// --- the army's weight and life -------------------------------------------------------

TEST_F(AnimalListTest, WeightsSumTheUnitsStandingAndTheSavedArmy) {
    // A deer of 150 gives a body of 97 (from 97.5) and a head of 52 (from 52.5), so a pure deer
    // weighs 149, not 150. A crow of 40 splits evenly into 26 and 14.
    SetMasses(150, 40);
    Save(kDeer, kCrow);  // 97 + 14, each share truncated on its own
    Save(kCrow, kCrow);  // 26 + 14
    SavedSettings& settings = *zarnoth::PersistenData::records().settings;
    // The first saved animal weighs 97 + 14 = 111 and the second 26 + 14 = 40. In the life sum
    // below, the fused one counts 100 + 60 = 160 and the pure crow 140 / 2 = 70.
    EXPECT_EQ(GetTotalWeight(settings), 111 + 40);
    // Life: a fused animal keeps both parts', a pure one their average.
    EXPECT_EQ(GetallLife(settings), (100 + 60) + (80 + 60) / 2);
    // The garage's sum counts what stands there, not what was saved.
    EXPECT_EQ(GetAllWeight(), 0);
    Deploy(kDeer, kDeer, 2);
    EXPECT_EQ(GetAllWeight(), 2 * (97 + 52));
}

struct FitCase {
    int crowMass;
    int crowWeight;
    bool fits;
};
// Runs the limit test once for each FitCase, on top of the list fixture.
class WeightLimitTest : public AnimalListTest, public testing::WithParamInterface<FitCase> {};

TEST_P(WeightLimitTest, ARowFitsOnlyWhileTheArmyStaysWithinTheLimit) {
    SetMasses(kDeerMass, GetParam().crowMass);
    Deploy(kDeer, kDeer, 3);
    // The premises are asserted first: if the truncated weights came out differently, the row's
    // answer would say nothing about the limit.
    ASSERT_EQ(GetAllWeight(), 495);
    ASSERT_EQ(SpeciesUnits::GetMass(SpeciesUnits::GetAnimalBody(kCrow),
                                    SpeciesUnits::GetAnimalHead(kCrow)),
              GetParam().crowWeight);
    // The units are deployed before the row is made, and no event is raised afterwards, so the row
    // has to pick its colour while it is being set up.
    AnimalScrollViewItem* row = Row(kCrow, kCrow, 1);
    EXPECT_EQ(row->CanAdd(), GetParam().fits);
    EXPECT_EQ(Background(*row),
              GetParam().fits ? engine::Color::white() : engine::Color(0.3f, 0, 0, 1));
}

// The two cases sit on either side of the boundary: 495 + 6 = 501 is too heavy, while 495 + 5 =
// 500 still fits, so the limit itself is allowed.
INSTANTIATE_TEST_SUITE_P(Limit, WeightLimitTest,
                         testing::Values(FitCase{kCrowMass6kg, 6, false},
                                         FitCase{kCrowMass5kg, 5, true}));

TEST_F(AnimalListTest, RowsThatNoLongerFitTurnDarkRedAtTheNextWeightUpdate) {
    // The weights in this test are chosen around a limit of 500; changing the limit stops the
    // build here instead of giving puzzling colours.
    static_assert(zarnoth::WeightMeter::maxWeight == 500);
    SetMasses(kDeerMass, kCrowMass6kg);
    // Two deer weigh 330, so one more crow (336) or one more deer (495) still fits and both rows
    // start white. With the third deer standing the sums become 501 and 660, and neither fits.
    Deploy(kDeer, kDeer, 2);
    AnimalScrollViewItem* crow = Row(kCrow, kCrow, 1);
    AnimalScrollViewItem* deer = Row(kDeer, kDeer, 2);
    Step();  // the rows start and listen
    EXPECT_EQ(Background(*crow), engine::Color::white());
    EXPECT_EQ(Background(*deer), engine::Color::white());

    Deploy(kDeer, kDeer);                                  // 495 now
    EXPECT_EQ(Background(*crow), engine::Color::white());  // nothing said yet
    zarnoth::EventManager::Raise(&zarnoth::EventManager::weightUpdated);
    EXPECT_EQ(Background(*crow), engine::Color(0.3f, 0, 0, 1));
    EXPECT_EQ(Background(*deer), engine::Color(0.3f, 0, 0, 1));

    // A destroyed row has left the bus.
    engine::Destroy(crow->gameObject());
    // The Step lets the destruction finish before the event is raised again. A row still
    // subscribed at that point would be called after its object is gone.
    Step();
    // With nobody deployed the weight is back to 0, so the remaining row has to turn white again:
    // the dark colour isn't permanent.
    zarnoth::CTools::battle().deployedAnimals.clear();
    zarnoth::EventManager::Raise(&zarnoth::EventManager::weightUpdated);
    EXPECT_EQ(Background(*deer), engine::Color::white());
}

// --- what a row shows -----------------------------------------------------------------

TEST_F(AnimalListTest, APureRowShowsOneIconAndAFusedRowBodyPlusHead) {
    // The same species for body and head makes a pure row, which uses the single generic icon and
    // hides the three fused parts. The fused row below swaps these around.
    AnimalScrollViewItem* pure = Row(kCrow, kCrow, 3);
    EXPECT_TRUE(Shown(*pure, "generic"));
    for (const char* part : {"bodyAnimal", "plus", "headAnimal"})
        EXPECT_FALSE(Shown(*pure, part)) << part;
    EXPECT_EQ(Icon(*pure, "generic")->sprite, zarnoth::SpeciesIcons::GetSprite(kCrow));
    EXPECT_EQ(Icon(*pure, "generic")->color, zarnoth::GetColorByMaterialType(MaterialType::water));
    EXPECT_EQ(Label(*pure, "qnt"), "3");
    EXPECT_EQ(Label(*pure, "Name"), zarnoth::GetNewName(animalName::crow, animalName::crow));

    AnimalScrollViewItem* fused = Row(kDeer, kCrow, 1);
    EXPECT_FALSE(Shown(*fused, "generic"));
    for (const char* part : {"bodyAnimal", "plus", "headAnimal"})
        EXPECT_TRUE(Shown(*fused, part)) << part;
    EXPECT_EQ(Icon(*fused, "bodyAnimal")->sprite, zarnoth::SpeciesIcons::GetSprite(kDeer));
    EXPECT_EQ(Icon(*fused, "bodyAnimal")->color,
              zarnoth::GetColorByMaterialType(MaterialType::fire));
    EXPECT_EQ(Icon(*fused, "headAnimal")->sprite, zarnoth::SpeciesIcons::GetSprite(kCrow));
    EXPECT_EQ(Icon(*fused, "headAnimal")->color,
              zarnoth::GetColorByMaterialType(MaterialType::water));
    EXPECT_EQ(Label(*fused, "Name"), zarnoth::GetNewName(animalName::deer, animalName::crow));
    // Matching depends on which species gives the body and which the head, so a deer with a crow's
    // head is a different animal from a crow with a deer's head.
    EXPECT_TRUE(
        fused->Matches(SpeciesUnits::GetAnimalBody(kDeer), SpeciesUnits::GetAnimalHead(kCrow)));
    EXPECT_FALSE(
        fused->Matches(SpeciesUnits::GetAnimalBody(kCrow), SpeciesUnits::GetAnimalHead(kDeer)));
}

TEST_F(AnimalListTest, CountsGoDownAndUpWithThePlacedCopies) {
    AnimalScrollViewItem* row = Row(kDeer, kDeer, 1);
    // TakeOne answers true when no copy is left. The count goes from 1 to 0 and back to 1 here,
    // then to 3 through AddCount and down to 2, where TakeOne answers false.
    EXPECT_TRUE(row->TakeOne());  // the last copy: the menu removes the row
    EXPECT_EQ(Label(*row, "qnt"), "0");
    EXPECT_TRUE(row->ReturnOne());
    EXPECT_EQ(Label(*row, "qnt"), "1");
    // AddCount changes the number but not the label, so the two disagree until the next TakeOne or
    // ReturnOne rewrites the text.
    row->AddCount(2);
    EXPECT_EQ(row->_count, 3);
    EXPECT_EQ(Label(*row, "qnt"), "1");  // shown at the next change
    EXPECT_FALSE(row->TakeOne());
    EXPECT_EQ(Label(*row, "qnt"), "2");
}

// --- pressing rows --------------------------------------------------------------------

TEST_F(AnimalListTest, PressingARowTwiceOpensThenClosesItsStatistics) {
    // The ids 4 and 7 differ from each other and from -1, the value for no pick, so lastHittedID
    // shows exactly which row was pressed last.
    AnimalScrollViewItem* a = Row(kDeer, kCrow, 1, 4);
    AnimalScrollViewItem* b = Row(kCrow, kCrow, 1, 7);
    // Through the row's own button, as the player presses it.
    a->GetComponent<engine::Button>()->Press();
    // Asserted because the following lines index the first call.
    ASSERT_EQ(list.calls.size(), 1u);
    EXPECT_TRUE(list.calls[0].open);
    EXPECT_EQ(list.calls[0].body, kDeer);
    EXPECT_EQ(list.calls[0].head, kCrow);
    EXPECT_EQ(list.calls[0].row, a);
    EXPECT_EQ(AnimalScrollViewItem::pick().lastHitted, a);
    EXPECT_EQ(AnimalScrollViewItem::pick().lastHittedID, 4);

    // Switching rows produces one open call and no close in between. That is why the whole
    // sequence ends with three calls: open a, open b, close.
    b->pressButton();  // another row: its statistics instead
    EXPECT_TRUE(list.calls.back().open);
    EXPECT_EQ(list.calls.back().row, b);
    EXPECT_EQ(AnimalScrollViewItem::pick().lastHittedID, 7);

    // The row is already the picked one, so this press closes the statistics and clears the pick.
    // A further press would count as a first press again.
    b->pressButton();
    EXPECT_FALSE(list.calls.back().open);
    EXPECT_EQ(AnimalScrollViewItem::pick().lastHitted, nullptr);
    EXPECT_EQ(AnimalScrollViewItem::pick().lastHittedID, -1);
    EXPECT_EQ(list.calls.size(), 3u);
}

TEST_F(AnimalListTest, ARowWithoutAHostSaysSoOnce) {
    AnimalScrollViewItem* row = Row(kDeer, kDeer, 1);
    // Takes away the host that Row passed in. Both presses then have nobody to report to, yet the
    // message is logged a single time and no row is left picked.
    row->SetHost(nullptr);
    row->pressButton();
    row->pressButton();
    EXPECT_EQ(LogCount("the list gave its rows no host"), 1);
    EXPECT_EQ(AnimalScrollViewItem::pick().lastHitted, nullptr);
}

}  // namespace
}  // namespace army_test
