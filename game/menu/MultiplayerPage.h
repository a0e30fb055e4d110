#pragma once

#include "engine/core/Routine.h"
#include "menu/MenuPage.h"

namespace zarnoth {

// The multiplayer page of the menus: its panel with the entry show, the match-id check on
// opening and the buttons of the matches. With an online service configured, the
// matchmaking button plays a ranked match (OnlineMatches) and tells the player its outcome
// and new rating.
class MultiplayerPage : public MenuPage {
  public:
    explicit MultiplayerPage(MenuGui& menu) : MenuPage(menu) {}

    // Opens the page when an army is saved, asking the service for a match id.
    void OpenMPMenu();
    engine::Routine CloseMPMenuRoutine();
    void RandomMatchMaking();
    void CreatePrivateMatch();
    void JoinFriendMatch();
    void RefreshFriendMatches() {}

  private:
    engine::Routine OpenMPMenuRoutine();
    engine::Routine GrowDivisor(bool grow);
};

}  // namespace zarnoth
