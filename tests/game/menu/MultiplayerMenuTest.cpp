#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "localisation/Language.h"
#include "menu/MultiplayerPage.h"
#include "persistence/GameModeManager.h"
#include "persistence/OnlineRequests.h"

namespace menu_test {
namespace {

using zarnoth::CTools;
using zarnoth::MenuGui;
using zarnoth::PersistenData;
namespace OR = zarnoth::OnlineRequests;

class MultiplayerTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        OR::Sender() = [this](const std::string& url,
                              std::function<void(std::string, std::string)> done) {
            sent.push_back(url);
            pending = std::move(done);
        };
    }
    static bool InMenu() { return MenuGui::inMutiplayerMenu() && !MenuGui::state().menuBusy; }
    void Leave() {
        ASSERT_TRUE(Click("MenuGui/Multiplayer/back"));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    }
    std::vector<std::string> sent;
    std::function<void(std::string, std::string)> pending;
};

TEST_F(MultiplayerTest, WithTheServiceOffTheMenuOpensWithoutAskingAnything) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 5));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(CTools::state().isLoading);
    engine::GameObject* divisor = Ui("MenuGui/Multiplayer/divisor");
    EXPECT_TRUE(divisor->activeSelf());
    EXPECT_EQ(divisor->transform()->localScale(), engine::Vector3(1, 1, 1));
    Run(0.8f);
    for (const auto& [path, x] : std::vector<std::pair<std::string, float>>{
             {"matchmaking", 150}, {"JointFriend", -150}, {"createPrivate", -260}, {"back", 70}})
        EXPECT_EQ(Ui("MenuGui/Multiplayer/" + path)
                      ->GetComponent<engine::RectTransform>()
                      ->anchoredPosition()
                      .x,
                  x)
            << path;

    // Without a service the page says what online play needs and its match buttons are off.
    EXPECT_TRUE(Shown("MenuGui/Multiplayer/notice"));
    EXPECT_EQ(Ui("MenuGui/Multiplayer/notice")->GetComponent<engine::Text>()->text(),
              *zarnoth::Language::GetText("online_needs_service"));
    for (const char* button : {"ButtonMatchmaking", "JointFriend", "Dropdown", "createPrivate"})
        EXPECT_FALSE(Ui(std::string("MenuGui/Multiplayer/") + button)
                         ->GetComponent<engine::Selectable>()
                         ->interactable())
            << button;
    Menu().multiplayer().CreatePrivateMatch();
    EXPECT_EQ(CTools::state().ColorMessList.back().mess,
              *zarnoth::Language::GetText("online_needs_service"));
    EXPECT_EQ(CTools::state().ColorMessList.back().color, engine::Color::yellow());
    Menu().multiplayer().JoinFriendMatch();
    EXPECT_FALSE(zarnoth::GameModeManager::isMultiplayer()) << "no match without a service";
    Leave();
    EXPECT_FALSE(divisor->activeSelf());
}

TEST_F(MultiplayerTest, EachOpeningAsksForAMatchIdOnceAndWaitsForTheAnswer) {
    PersistenData::records().useServer = true;
    PersistenData::records().serv_addr = "https://example.invalid";
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
        ASSERT_TRUE(RunUntil([] { return CTools::state().isLoading; }, 5)) << opening;
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(opening));
        EXPECT_EQ(sent.back(), "https://example.invalid/ZRN/fnc_100.php?fnc=match_id&sid=0");
        EXPECT_TRUE(MenuGui::state().menuBusy) << "the menu waits for the answer";
        EXPECT_FALSE(Shown("MenuGui/Multiplayer")) << "under the loading panel";
        const std::size_t messages = CTools::state().ColorMessList.size();
        Menu().multiplayer().CreatePrivateMatch();
        EXPECT_EQ(CTools::state().ColorMessList.size(), messages)
            << "no private match while asking";
        Run(1);
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(opening)) << "asked once";
        ASSERT_TRUE(pending);
        std::exchange(pending, nullptr)("", "{}");
        ASSERT_TRUE(RunUntil([] { return InMenu(); }, 2));
        EXPECT_FALSE(CTools::state().isLoading);
        EXPECT_TRUE(Shown("MenuGui/Multiplayer"));
        EXPECT_FALSE(Shown("MenuGui/Multiplayer/notice")) << "a service is set up";
        EXPECT_TRUE(Ui("MenuGui/Multiplayer/createPrivate")
                        ->GetComponent<engine::Selectable>()
                        ->interactable());
        Leave();
    }
}

TEST_F(MultiplayerTest, AnOpeningDuringALoadWaitsForItsEnd) {
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    CTools::StartLoading();
    Run(2);
    EXPECT_TRUE(MenuGui::inMutiplayerMenu());
    EXPECT_TRUE(MenuGui::state().menuBusy);
    Menu().multiplayer().CreatePrivateMatch();
    EXPECT_TRUE(CTools::state().ColorMessList.empty() ||
                CTools::state().ColorMessList.back().mess != "Creating private match...");
    CTools::LoadingFinish();
    Step(2);
    EXPECT_FALSE(MenuGui::state().menuBusy);
}

TEST_F(MultiplayerTest, WithoutAnArmyTheMenuStaysShut) {
    PersistenData::records().settings->deployedArmy.clear();
    ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
    Run(1);
    EXPECT_TRUE(MainMenuOpen());
    EXPECT_EQ(CTools::state().ColorMessList.back().mess, zarnoth::Language::noArmyError());
    EXPECT_EQ(CTools::state().ColorMessList.back().color, engine::Color::white());
}

}  // namespace
}  // namespace menu_test
