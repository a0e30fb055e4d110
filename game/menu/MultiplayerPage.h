#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"
#include "menu/MenuPage.h"

namespace zarnoth {

// The multiplayer page of the menus: its panel with the entry show, the match-id check on
// opening and the buttons of the matches. With an online service configured, the
// matchmaking button plays a ranked match (OnlineMatches), fought in the game, and tells the
// player its outcome and new rating; the dropdown beside Join Friend lists the recent opponents
// and friends, and choosing one plays an unranked match against that player's army.
class MultiplayerPage : public MenuPage {
  public:
    explicit MultiplayerPage(MenuGui& menu) : MenuPage(menu) {}

    // Opens the page when an army is saved, asking the service for a match id.
    void OpenMPMenu();
    engine::Routine CloseMPMenuRoutine();
    void RandomMatchMaking();
    void CreatePrivateMatch();
    void JoinFriendMatch();
    // The Join Friend dropdown chose an entry: a recent opponent or friend is challenged to
    // an unranked match.
    void RefreshFriendMatches();

  private:
    // The dropdown filled with the recent opponents and friends, its first entry a prompt.
    void FillRecentDropdown();
    engine::Routine OpenMPMenuRoutine();
    engine::Routine GrowDivisor(bool grow);

    // The players of the dropdown's entries after its prompt.
    std::vector<std::uint64_t> recentSids_;
};

}  // namespace zarnoth
