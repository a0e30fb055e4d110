/*
 * Buys and sells animals in the menu and compares the balance, the owned animals, the messages and
 * the saved data with what the deal should do. A purchase takes its price at once and starts a
 * show that ends in a question on the statistics panel. The animal joins the owned ones only when
 * it is kept; selling it pays out instead. The tests share the records, the menu state and the
 * message list, so the balance is set before a purchase is tried. The draw by rarity is tested
 * apart, on a session of its own without the menu.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "army/AnimalBox.h"
#include "army/AnimalPlacerGarage.h"
#include "army/DailyOffer.h"
#include "army/MixMachine.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesTable.h"
#include "core/ColorMess.h"
#include "engine/core/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"
#include "menu/ExperimentsPage.h"
#include "menu/ShopPage.h"

namespace menu_test {
namespace {

using zarnoth::animalName;
using zarnoth::CTools;
using zarnoth::MenuGui;
using zarnoth::PersistenData;
using zarnoth::SpeciesTable;

// Body and head are passed as plain numbers; the same species for both means an unmixed animal.
int Id(animalName n) {
    return static_cast<int>(n);
}

class ShopTest : public MenuTest {
  protected:
    // Adds up copies, not entries: one entry with a count of 2 is two animals. A bought animal
    // still waiting for its answer is not among them.
    static int OwnedInAll() {
        int n = 0;
        for (const auto& entry : PersistenData::records().myAnimals) n += entry._count;
        return n;
    }
    // The whole text must match. A message still in the list from an earlier step counts too, so a
    // test that needs a fresh one clears the list first.
    static bool Told(const std::string& text) {
        for (const zarnoth::ColorMess& m : CTools::state().ColorMessList)
            if (m.mess == text) return true;
        return false;
    }
    // Buys a random animal through the main menu's box and waits for the question.
    void BuyRandom() {
        ASSERT_TRUE(Click("MenuGui/MainMenu/orderAnimal"));
        Run(0.3f);
        ASSERT_TRUE(Click("MenuGui/boxConfirm/yes"));
        // Returns with the price paid and the question still open; the caller answers it with sell
        // or add2 to get back to the main menu.
        ASSERT_TRUE(RunUntil([] { return Shown("MenuGui/statistics/add2"); }, 10));
        Run(0.3f);
    }
};

TEST_F(ShopTest, ARandomAnimalCostsFiftyAndSellsForTenTimesItsRarity) {
    PersistenData::AddAnimalData(Id(animalName::crow),
                                 Id(animalName::crow));  // four in all: may sell
    PersistenData::records().gameData->SP = 50;
    BuyRandom();
    EXPECT_EQ(PersistenData::records().gameData->SP, 0) << "exactly the price buys";
    EXPECT_TRUE(Told("50 SP " + zarnoth::Language::hasBeenRemoved()));
    // The species is drawn at random, so the test reads it back here to work out the sale price
    // below.
    const int species = MenuGui::state().animalToSellBody;
    EXPECT_EQ(MenuGui::state().animalToSellHead, species) << "a pure animal";
    EXPECT_EQ(MenuGui::state()._sellKeepState, MenuGui::SellKeepState::waiting);

    // Pressing a button while the show is on is ignored; the question stays open.
    Menu().shop().ConfirmBuyRandomAnimal();
    // Counted while the question is open, so the new animal is not in it and a sale must leave the
    // number as it is.
    const int owned = OwnedInAll();
    ASSERT_TRUE(Click("MenuGui/statistics/sell"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    // The purchase left 0 SP, so the balance after the sale is the sale price alone: a rarity of 3
    // would give 30 SP.
    const int price = 10 * SpeciesTable::Getrarity(species, species);
    EXPECT_EQ(PersistenData::records().gameData->SP, price);
    EXPECT_TRUE(Told(std::to_string(price) + " SP " + zarnoth::Language::hasBeenAdded()));
    EXPECT_EQ(OwnedInAll(), owned) << "sold, not kept";
    EXPECT_EQ(PersistenData::ReadGameData().SP, price) << "the sale is saved";
    EXPECT_FALSE(zarnoth::AnimalBox::box().instance->boxModel()->activeSelf())
        << "the box is put away";
}

TEST_F(ShopTest, TooLittleMoneyBuysNothingAndTooFewAnimalsCannotSell) {
    const int price = zarnoth::ShopPage::kRandomAnimalPrice;
    // One SP short: 49 against a price of 50, the two numbers the message below must name.
    PersistenData::records().gameData->SP = price - 1;
    ASSERT_TRUE(Click("MenuGui/MainMenu/orderAnimal"));
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/boxConfirm/yes"));
    EXPECT_TRUE(Told(zarnoth::Language::notEnoughSP() + " " +
                     zarnoth::Language::Format(
                         "sp_needed", {std::to_string(price), std::to_string(price - 1)})));
    EXPECT_EQ(PersistenData::records().gameData->SP, price - 1);
    // A refusal must not leave the menu marked busy; the box stays up until No closes it.
    EXPECT_FALSE(MenuGui::state().menuBusy);
    ASSERT_TRUE(Click("MenuGui/boxConfirm/no"));
    Run(0.3f);
    EXPECT_FALSE(Shown("MenuGui/boxConfirm"));

    // With 3 animals in all, the question cannot be answered by selling.
    PersistenData::records().gameData->SP = 50;
    BuyRandom();
    // The bought animal is not counted yet, so the sale is refused at 3; the test above has 4 and
    // may sell.
    ASSERT_EQ(OwnedInAll(), 3);
    ASSERT_TRUE(Click("MenuGui/statistics/sell"));
    Run(0.5f);
    EXPECT_TRUE(Told(zarnoth::Language::tooFewToSell()));
    EXPECT_EQ(MenuGui::state()._sellKeepState, MenuGui::SellKeepState::waiting);
    // The refused sale left the question open, so the same animal can still be kept, which takes
    // the count from 3 to 4.
    ASSERT_TRUE(Click("MenuGui/statistics/add2"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    EXPECT_EQ(OwnedInAll(), 4);
    EXPECT_EQ(PersistenData::ReadGameData().GetMyAnimals().size(),
              PersistenData::records().myAnimals.size())
        << "the kept animal is saved at once";
}

// Every purchase's gate is its price: one SP less is refused with the reason and changes
// nothing (balance, animals, the save files); the price itself buys.
TEST_F(ShopTest, EveryPurchaseIsGatedAtItsPrice) {
    // Two crows, because the fusion case below puts one in each slot of the machine.
    PersistenData::AddAnimalData(Id(animalName::crow), Id(animalName::crow));
    PersistenData::AddAnimalData(Id(animalName::crow), Id(animalName::crow));
    ASSERT_TRUE(PersistenData::SaveData());
    auto* offer = Ui("MenuGui/dailyOffer/offer0")->GetComponent<zarnoth::DailyOffer>();
    // The index is used to look up the offer's price when the cases are built, so it must be valid
    // before that.
    ASSERT_GE(offer->index, 0);
    struct Case {
        const char* what;
        int price;
        // What the player opens first, once.
        std::function<void()> open;
        // Runs twice in a case, first at one SP less and then at the price, so it has to prepare
        // all it needs itself, as the fusion does by filling both slots again.
        std::function<void()> buy;
        // The show that a purchase starts.
        std::function<bool()> started;
    };
    const std::vector<Case> cases{
        {"Order Animal", zarnoth::ShopPage::kRandomAnimalPrice, [] {},
         [] { Menu().shop().ConfirmBuyRandomAnimal(); }, [] { return MenuGui::state().menuBusy; }},
        {"the daily offer", zarnoth::DailyOffer::GetAnimalSellPrice(offer->index) * 10, [] {},
         [] { ASSERT_TRUE(Click("MenuGui/dailyOffer/offer0")); },
         [] { return MenuGui::state().menuBusy; }},
        {"a fusion", zarnoth::ExperimentsPage::kFusionPrice,
         [this] {
             ASSERT_TRUE(
                 OpenMenu("MenuGui/MainMenu/experiment", MenuGui::menuGUIType::experimentsMenu));
             Run(1);
         },
         [] {
             zarnoth::MixMachine::MixFirstAnimalBody(
                 zarnoth::SpeciesUnits::GetAnimalBody(Id(animalName::crow)));
             zarnoth::MixMachine::MixSecondAnimalBody(
                 zarnoth::SpeciesUnits::GetAnimalBody(Id(animalName::crow)));
             Menu().experiments().MixSelected();
         },
         [] { return MenuGui::state().menuBusy; }},
    };
    const std::string saves =
        (PersistenData::persistentPath() / PersistenData::gamedataFilename()).string();
    // Reads the file afresh on each call, in binary, so two calls can be compared byte for byte.
    auto fileBytes = [&] {
        std::ifstream in(saves, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
        PersistenData::records().gameData->SP = c.price - 1;
        // The lowered balance is saved before the bytes are taken. File and memory then agree, and
        // a refused purchase that wrote a changed balance or animal list would show.
        ASSERT_TRUE(PersistenData::SaveData());
        const auto animals = PersistenData::records().myAnimals;
        const std::string file = fileBytes();
        c.open();
        // Drops the messages of the case before, so the refusal found below comes from this
        // attempt.
        CTools::state().ColorMessList.clear();
        c.buy();
        Run(0.5f);
        EXPECT_FALSE(c.started()) << "nothing starts";
        EXPECT_EQ(PersistenData::records().gameData->SP, c.price - 1);
        EXPECT_EQ(PersistenData::records().myAnimals, animals);
        EXPECT_EQ(fileBytes(), file) << "nothing saved";
        EXPECT_TRUE(Told(zarnoth::Language::notEnoughSP() + " " +
                         zarnoth::Language::Format(
                             "sp_needed", {std::to_string(c.price), std::to_string(c.price - 1)})));
        // The price itself buys: the show starts and the balance is spent.
        PersistenData::records().gameData->SP = c.price;
        c.buy();
        // No frame runs between the purchase and these checks: the show must start and the price
        // be taken within the call itself.
        EXPECT_TRUE(c.started());
        EXPECT_EQ(PersistenData::records().gameData->SP, 0);
        // Kept as soon as the question has slid in and takes the click.
        ASSERT_TRUE(RunUntil(
            [] {
                // The click is tried again until the question takes it, and not at all while the
                // button is missing or hidden.
                engine::GameObject* keep = Ui("MenuGui/statistics/add2");
                std::string why;
                return keep && keep->activeInHierarchy() &&
                       engine::EventSystem::current()->ClickElement(*keep, &why);
            },
            15));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    }
}

TEST(RandomSpecies, RarityOneIsDrawnFiveTimesAsOftenAsRarityFive) {
    zarnoth::GameSession session;
    engine::Engine e;
    session.Bind(e);
    // A reference to the session's own table, so cutting it to two entries changes what the draw
    // below chooses from.
    std::vector<zarnoth::SpeciesEntry>& catalogue = zarnoth::SpeciesTable::current().entries;
    catalogue.resize(2);
    catalogue[0].rarity = 1;
    catalogue[1].rarity = 5;
    // A fixed seed gives the same draws on each run.
    engine::Random::InitState(7);
    int first = 0;
    for (int i = 0; i < 6000; ++i) first += zarnoth::ShopPage::DrawRandomSpecies() == 0 ? 1 : 0;
    // Weights of 5 to 1 give the first species 5/6 of 6000 draws, which is 5000. The standard
    // deviation is about 29, so 150 leaves roughly five of them on either side.
    EXPECT_NEAR(first, 5000, 150);
}

TEST_F(ShopTest, SellingFromTheEditArmyListTakesTheFreeCopyAndPays) {
    // Two crows outside the army of three: selling one must leave 1 owned and the army whole.
    for (int i = 0; i < 2; ++i)
        PersistenData::AddAnimalData(Id(animalName::crow), Id(animalName::crow));
    ASSERT_TRUE(Click("MenuGui/MainMenu/editArmy"));
    ASSERT_TRUE(RunUntil([] { return MenuGui::editingArmy() && !MenuGui::state().menuBusy; }, 5));
    Run(0.3f);
    ASSERT_TRUE(Click("MenuGui/inventoryAnimals/Scroll/Viewport/Content/animalRow"));
    Run(0.3f);
    const int sp = PersistenData::records().gameData->SP;
    ASSERT_TRUE(Click("MenuGui/statistics/sell"));
    Run(0.6f);
    EXPECT_EQ(PersistenData::GetOwnedCount(Id(animalName::crow), Id(animalName::crow)), 1);
    EXPECT_EQ(PersistenData::records().gameData->SP,
              sp + 10 * SpeciesTable::Getrarity(Id(animalName::crow), Id(animalName::crow)));
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), 3u) << "the army keeps its units";

    // A pair the player does not own sells for nothing.
    const int balance = PersistenData::records().gameData->SP;
    // The sale takes its pair from the menu state, so the test sets the pair there instead of
    // clicking a row.
    MenuGui::state().animalToSellBody = MenuGui::state().animalToSellHead = Id(animalName::shark);
    Menu().shop().StatisticMenuSell();
    Run(0.5f);
    EXPECT_EQ(PersistenData::records().gameData->SP, balance);
    EXPECT_FALSE(MenuGui::state().menuBusy);
}

}  // namespace
}  // namespace menu_test
