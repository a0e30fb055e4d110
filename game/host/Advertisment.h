#pragma once

#include <string>

#include "engine/core/Object.h"
#include "host/AndroidTool.h"

namespace zarnoth {

class ADAnimal;

// The pending rewards of a run. One per game session.
struct AdRewards {
    int VideoNum = 0;
    int Index = 0;
    // The species of the pending animal reward, as decimal text.
    std::string _index;
    // The button that asked for the pending animal reward: its menu shows the animal.
    engine::Ref<ADAnimal> animalButton;
};

// The rewards of watched videos, and the advertisement hooks of a few menus. The rewards
// are requested through the bridge and granted by its callbacks.
class Advertisment {
  public:
    // The pending rewards of the session the running engine belongs to.
    static AdRewards& rewards();

    // The SP a watched video gives.
    static constexpr int coinReward = 100;

    static void ShowVideoAdWhileBtnCoinClicked();
    // Adds the SP, saves and shows the coin button again.
    static void ShowVideoAdWhileBtnCoinClickedCallBack();
    static void GetAnimalBack(const std::string& index);
    // Saves and hands the species of `_index` to the get-animal show.
    static void GetAnimalba();
    static void GetWudiBack();
    // Makes the unit the player controls invincible for a while.
    static void GetWudiba();
    // The result panel's menu button.
    static void ShowInsertAdWhileBtnMenuClicked();
    // The edit-army menu's spear, row and rows formations.
    static void ShowInsertAdWhileEditArmyClicked();

    // Grants without a video.
    void GetCoinBack();
    void GetAnimalB(const std::string& xx);
    void GetWudiB();

    // The player's words for what `callBack` grants; empty for a callback that is not one
    // of the rewards.
    static std::string DescribeReward(AdCallBack callBack);
};

}  // namespace zarnoth
