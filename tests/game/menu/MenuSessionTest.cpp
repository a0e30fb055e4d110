// What the menus and the level entries keep for a run belongs to that run's session: a second
// run on another thread starts from the first start's values and leaves the first run's alone.
#include <gtest/gtest.h>

#include <thread>

#include "MenuFixture.h"
#include "battle/AnimalBody.h"
#include "engine/core/Engine.h"
#include "input/BackButton.h"
#include "menu/MobilePhoneUI.h"
#include "menu/RateGame.h"
#include "modes/CustomLevelMaker.h"
#include "modes/LevelStarter.h"
#include "modes/ProgressMenu.h"
#include "modes/SandboxLevel.h"
#include "render/SpeciesIcons.h"
#include "session/GameSession.h"

namespace menu_test {
namespace {

using zarnoth::MenuGui;
using zarnoth::MenuState;
using Type = MenuGui::menuGUIType;

// What a run that has not shown a menu yet sees, on the thread that asks.
struct FreshRun {
    bool menuFresh = false;
    bool noMenu = false;
    bool componentsFresh = false;
    bool entriesFresh = false;
    bool noIcons = false;
};

// Runs a second session on its own thread: it reads its own state, then dirties all of it.
FreshRun SecondRun() {
    FreshRun seen;
    std::thread second([&seen] {
        zarnoth::GameSession session;
        engine::Engine engine;
        session.Bind(engine);
        const MenuState& menu = MenuGui::state();
        seen.menuFresh = menu._menuGUIType == Type::none && !menu.menuBusy &&
                         menu.currentGameTime == 0 && !menu.currentAnimalBody &&
                         menu.animalToSellBody == -1 && menu.animalToSellHead == -1 &&
                         menu._sellKeepState == MenuGui::SellKeepState::waiting;
        seen.noMenu = MenuGui::instance() == nullptr;
        seen.componentsFresh = !zarnoth::RateGame::prompt().shownThisRun &&
                               !zarnoth::MobilePhoneUI::touch().touchInUse &&
                               zarnoth::BackButton::This() == nullptr;
        seen.entriesFresh = zarnoth::SandboxLevel::selectedLevel() == nullptr &&
                            !zarnoth::ProgressMenu::sheet().This &&
                            !zarnoth::LevelStarter::launch().isStarting &&
                            !zarnoth::CustomLevelMaker::upload().uploading;
        seen.noIcons = !zarnoth::SpeciesIcons::made();

        MenuState& dirty = MenuGui::state();
        dirty._menuGUIType = Type::sandboxMenu;
        dirty.menuBusy = true;
        dirty.animalToSellBody = dirty.animalToSellHead = 7;
        dirty._sellKeepState = MenuGui::SellKeepState::sell;
        zarnoth::MobilePhoneUI::touch().touchInUse = true;
        zarnoth::LevelStarter::launch().isStarting = true;
        zarnoth::CustomLevelMaker::upload().uploading = true;
    });
    second.join();
    return seen;
}

TEST_F(MenuTest, ASecondRunOnAnotherThreadHasItsOwnMenuState) {
    ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sp", Type::singleplayerMenu));
    zarnoth::RateGame::prompt().shownThisRun = true;
    const bool iconsMade = zarnoth::SpeciesIcons::made();

    const FreshRun seen = SecondRun();
    EXPECT_TRUE(seen.menuFresh) << "the menu state starts as at the first start";
    EXPECT_TRUE(seen.noMenu) << "the menu controller is looked up in the run's own engine";
    EXPECT_TRUE(seen.componentsFresh);
    EXPECT_TRUE(seen.entriesFresh);
    EXPECT_TRUE(seen.noIcons) << "each run renders its own icons";

    const MenuState& menu = MenuGui::state();
    EXPECT_EQ(menu._menuGUIType, Type::singleplayerMenu);
    EXPECT_FALSE(menu.menuBusy);
    EXPECT_EQ(menu.animalToSellBody, -1);
    EXPECT_EQ(menu._sellKeepState, MenuGui::SellKeepState::waiting);
    EXPECT_EQ(MenuGui::instance(), &Menu());
    EXPECT_TRUE(zarnoth::RateGame::prompt().shownThisRun);
    EXPECT_FALSE(zarnoth::MobilePhoneUI::touch().touchInUse);
    EXPECT_FALSE(zarnoth::LevelStarter::launch().isStarting);
    EXPECT_FALSE(zarnoth::CustomLevelMaker::upload().uploading);
    EXPECT_EQ(zarnoth::SpeciesIcons::made(), iconsMade);
    // The first run's menu goes on answering its buttons.
    EXPECT_TRUE(OpenMenu("MenuGui/Singleplayer/back", Type::mainMenu));
}

}  // namespace
}  // namespace menu_test
