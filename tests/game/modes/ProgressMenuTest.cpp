/*
 * Loads the progress sheet offline and checks what its labels, ranking row and close button hold
 * after it is shown. The shared fixture registers a close handler that counts, plants a fresh
 * record and loads the panel under the canvas. Each test then alters the record, the ranking
 * source or the language and calls the show method again, because that call is what fills in the
 * labels. The record, the sheet and the language are reached through static calls, so the fixture
 * sets the record and the language anew before each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../context/ContextFixture.h"
#include "../menu/TextFit.h"
#include "context/CTools.h"
#include "core/GameTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "input/BackButton.h"
#include "localisation/Language.h"
#include "modes/ProgressMenu.h"
#include "persistence/PersistenData.h"

namespace {

using zarnoth::CTools;
using zarnoth::Language;
using zarnoth::LanguageType;
using zarnoth::PersistenData;
using zarnoth::ProgressMenu;

class ProgressMenuTest : public context_test::ContextTest {
  protected:
    // The base set-up has to run first, because the panel is loaded onto its canvas. The record is
    // planted before loading, so the later check that the sheet is still closed really covers the
    // case where a record exists.
    void SetUp() override {
        ContextTest::SetUp();
        Language::currentlanguage(LanguageType::english);
        // The menu controller answers the close button; here it only counts.
        engine::UiHandlers::Register("MenuGui.CloseProgressesMenu",
                                     [this](const engine::UiEventArgs&) { ++closes; });
        PersistenData::records().gameData.emplace();
        PersistenData::records().myAnimals.clear();
        panel = zarnoth::LoadProgressPanel(CTools::canvas());
        ASSERT_NE(panel, nullptr);
    }

    // Reads the text as it stands and does not refresh it, so a test must show the sheet before
    // asking. The name has to be an object under Progresses that carries a Text, since neither
    // lookup is checked.
    static std::string Label(const std::string& name) {
        return Ui("Progresses/" + name)->GetComponent<engine::Text>()->text();
    }

    engine::GameObject* panel = nullptr;
    // Raised by the handler that SetUp registers, which holds a pointer to this fixture.
    int closes = 0;
};

TEST_F(ProgressMenuTest, TheSheetWaitsClosedUnderTheCanvas) {
    EXPECT_EQ(Ui("Progresses"), panel);
    EXPECT_FALSE(panel->activeSelf()) << "loaded with a record, still closed";
    // The closed sheet is parked 600 units to the side; the language test below moves it to its
    // opened place by hand.
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->anchoredPosition(),
              engine::Vector2(600, 0));
    // The controller component sits on the canvas, not on the panel it shows.
    EXPECT_EQ(ProgressMenu::sheet().This, CTools::canvas()->GetComponent<ProgressMenu>());
    // The sheet must be the sibling directly before PausePanel, so a panel inserted between the
    // two breaks this.
    EXPECT_EQ(panel->transform()->GetSiblingIndex() + 1,
              Ui("PausePanel")->transform()->GetSiblingIndex());

    ProgressMenu::ShowProgressMenuUI();
    EXPECT_TRUE(panel->activeSelf());
    // Showing the sheet also hands the back button over to the sheet's close button.
    EXPECT_EQ(zarnoth::BackButton::This()->gameObject(), Ui("Progresses/close"));
    // Pressing the real button proves that it is wired to the handler name registered in SetUp.
    Ui("Progresses/close")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(closes, 1);
}

// One row of the sheet test: the stored numbers go in first, the three label texts they must
// produce come after.
struct Record {
    const char* what;
    int offWon, offPlayed, onlWon, onlPlayed, progress;
    // The percentage appears from five games played: 2 of 4 shows no bracket, while 0 of 5 shows
    // [0%].
    const char* offWins;
    const char* onlWins;
    // Progress is taken out of 31 and cut off, not rounded: 12 / 31 is 38.7 and shows 38%, 30 / 31
    // is 96.8 and shows 96%.
    const char* campaign;
};

class ProgressSheetTest : public ProgressMenuTest, public testing::WithParamInterface<Record> {};

TEST_P(ProgressSheetTest, ShowsTheRecord) {
    const Record& r = GetParam();
    zarnoth::GameData& data = *PersistenData::records().gameData;
    data.offlGamesWon = r.offWon;
    data.offlGamesPlayed = r.offPlayed;
    data.onlGamesWon = r.onlWon;
    data.onlGamesPlayed = r.onlPlayed;
    // Goes through the setter and not the field; the row with progress 0 expects the same 3% as
    // progress 1.
    data.CampaignProgresses(r.progress);
    data.Kills = 17;
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_EQ(Label("name"), "player");
    EXPECT_FALSE(Ui("Progresses/ranking")->activeSelf()) << "no ranking exists offline";
    EXPECT_FALSE(Ui("Progresses/ranking_row")->activeSelf());
    EXPECT_EQ(Label("kills"), "Kills: 17");
    EXPECT_EQ(Label("off_wins"), r.offWins);
    EXPECT_EQ(Label("onl_wins"), r.onlWins);
    EXPECT_EQ(Label("campaign_progresses"), r.campaign);
}

// Win percentages round to the nearest whole number, and exact halves go to the even one: 5 of 8
// is 62.5 and shows 62, 7 of 8 is 87.5 and shows 88, 1 of 200 is 0.5 and shows 0. The two halves
// near 62 and 87 together tell this rule apart from plain rounding up or down.
INSTANTIATE_TEST_SUITE_P(
    Records, ProgressSheetTest,
    testing::Values(Record{"new player", 0, 0, 0, 0, 1, "Singleplayer Victories: 0",
                           "Multiplayer Victories: 0", "Campaign progress: 3%"},
                    Record{"3 of 5, 4 of 6", 3, 5, 4, 6, 12, "Singleplayer Victories: 3 [60%]",
                           "Multiplayer Victories: 4 [67%]", "Campaign progress: 38%"},
                    Record{"2 of 4, 5 of 8", 2, 4, 5, 8, 31, "Singleplayer Victories: 2",
                           "Multiplayer Victories: 5 [62%]", "Campaign progress: 100%"},
                    Record{"ties to even upwards", 7, 8, 0, 5, 30,
                           "Singleplayer Victories: 7 [88%]", "Multiplayer Victories: 0 [0%]",
                           "Campaign progress: 96%"},
                    Record{"stored progress 0 reads 1", 5, 5, 1, 200, 0,
                           "Singleplayer Victories: 5 [100%]", "Multiplayer Victories: 1 [0%]",
                           "Campaign progress: 3%"}),
    [](const testing::TestParamInfo<Record>& info) { return "Case" + std::to_string(info.index); });

// The online service's client, once connected, knows the player's place.
class KnownRanking : public zarnoth::PlayerRanking {
  public:
    // Empty means the place is not known yet, which hides the line just as having no ranking
    // source does.
    std::optional<int> rank;
    std::optional<std::int64_t> rating;
    std::optional<int> Rank() const override { return rank; }
    std::optional<std::int64_t> Rating() const override { return rating; }
};

TEST_F(ProgressMenuTest, TheRankingLineShowsOnlyWhileARankingIsKnown) {
    KnownRanking ranking;
    ProgressMenu::SetRanking(&ranking);
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_FALSE(Ui("Progresses/ranking")->activeSelf()) << "connected, place not known yet";
    // The rank changes without another SetRanking call, so the sheet has to ask the object anew
    // each time it is shown.
    ranking.rank = 12;
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_TRUE(Ui("Progresses/ranking")->activeSelf());
    EXPECT_TRUE(Ui("Progresses/ranking_row")->activeSelf());
    EXPECT_EQ(Label("ranking"), "Ranking: 12");
    ranking.rating = 1016;
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_EQ(Label("ranking"), "Ranking: 12 (1016)") << "the rating beside the place";
    // The ranking object is a local of this test, so the sheet must let go of it before the test
    // returns.
    ProgressMenu::SetRanking(nullptr);
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_FALSE(Ui("Progresses/ranking")->activeSelf());
}

TEST_F(ProgressMenuTest, OwnedAnimalsCountPairsNotCopies) {
    const int deer = static_cast<int>(zarnoth::animalName::deer);
    const int crow = static_cast<int>(zarnoth::animalName::crow);
    // Four additions but two different body and head pairs: deer with crow three times, crow with
    // crow once.
    for (int i = 0; i < 3; ++i) PersistenData::AddAnimalData(deer, crow);
    PersistenData::AddAnimalData(crow, crow);
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_EQ(Label("owned_animals"), "Owned animals: 2");
}

TEST_F(ProgressMenuTest, WithoutARecordOnlyABlankMessage) {
    ProgressMenu::ShowProgressMenuUI();
    // Taken after a normal show. The record is then set to 99 and dropped, so an unchanged label
    // proves that the second show wrote nothing.
    const std::string before = Label("kills");
    PersistenData::records().gameData->Kills = 99;
    PersistenData::records().gameData.reset();
    // Emptied so that the count below covers the message of the next call alone.
    CTools::state().ColorMessList.clear();
    // The first show opened the sheet; it is closed here to see that a show without a record does
    // not open it again.
    panel->SetActive(false);
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_EQ(Label("kills"), before);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_EQ(CTools::state().ColorMessList.size(), 1u);
    EXPECT_EQ(CTools::state().ColorMessList[0].mess, "   ");

    // With no sheet registered the call ends before the message too, so the list stays at one
    // entry.
    ProgressMenu::sheet().This = nullptr;
    ProgressMenu::ShowProgressMenuUI();
    EXPECT_EQ(CTools::state().ColorMessList.size(), 1u) << "no sheet, nothing at all";
}

TEST_F(ProgressMenuTest, FitsInEveryLanguage) {
    zarnoth::GameData& data = *PersistenData::records().gameData;
    data.Kills = 999999;
    // Wins equal to games give [100%], the widest percentage, beside five-digit counts.
    data.offlGamesWon = data.onlGamesWon = 99999;
    data.offlGamesPlayed = data.onlGamesPlayed = 99999;
    data.CampaignProgresses(31);
    ProgressMenu::ShowProgressMenuUI();
    panel->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 50});  // opened
    for (int lang = 0; lang < zarnoth::languageTypeCount; ++lang) {
        Language::currentlanguage(static_cast<LanguageType>(lang));
        // The texts are put together on showing, so each language needs a new show, and the layout
        // must run before anything is measured.
        ProgressMenu::ShowProgressMenuUI();
        runtime.ui->UpdateLayout();
        for (const std::string& fault : menu_test::TextOverflows(*panel))
            ADD_FAILURE() << "language " << lang << ": " << fault;
        const engine::Rect sheet = panel->GetComponent<engine::RectTransform>()->worldRect();
        // Only the height is checked against the 720 units of the screen; text that is too wide is
        // caught by the overflow check above.
        EXPECT_GE(sheet.yMin(), 0);
        EXPECT_LE(sheet.yMax(), 720);
    }
}

}  // namespace
