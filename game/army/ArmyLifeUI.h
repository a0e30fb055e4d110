#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zarnoth {

class ArmyLifeUI;

// The army bars' totals and end flags of a game session.
struct ArmyLife {
    // The display last shown.
    engine::Ref<ArmyLifeUI> This;
    // Totals that fill a bar.
    int alliesMaxHP = 2000;
    int enemiesMaxHP = 2000;
    // Totals at the last refresh.
    int currentAlliesHP = 0;
    int currentEnemiesHP = 0;
    // Both armies have been seen alive since the last reset.
    bool isGameNotEnd = false;
    // That army was seen at 0 after both had been alive.
    bool isAlliesFailed = false;
    bool isEnemiesFailed = false;
};

// The two army bars of the battle panel: each side's total life as a bar and a number, or
// the eliminated text once that side is gone. It also tells the battle whether a side fell
// after both had been seen alive.
class ArmyLifeUI : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> alliesLife;
    engine::Ref<engine::Text> alliesLifeText;
    engine::Ref<engine::Text> isMeCheater;
    engine::Ref<engine::Image> enemiesLife;
    engine::Ref<engine::Text> enemiesLifeText;
    engine::Ref<engine::Text> isOpponentCheater;
    // Where the six parts above stand, by field name: name paths under this element. The
    // layout gives them; they are looked up when the display is first shown.
    std::map<std::string, std::string> partPaths;
    // The field names partPaths must hold.
    static const std::array<const char*, 6> kPartNames;

    // The totals and end flags of the session the running engine belongs to.
    static ArmyLife& life();

    // New full bars from the current totals, a refresh, and the markers hidden.
    static void ShowArmyLifeUI();
    // Refreshes the shown display, if any.
    static void DoInit();
    // Clears the end flags when a fight starts.
    static void CheckGameIsEnd();
    static bool GetIsAlliesFailed() {
        const ArmyLife& l = life();
        return l.isGameNotEnd && l.isAlliesFailed;
    }
    static bool GetIsEnemiesFailed() {
        const ArmyLife& l = life();
        return l.isGameNotEnd && l.isEnemiesFailed;
    }
    static int GetAlliesHurt() {
        const ArmyLife& l = life();
        return l.alliesMaxHP - l.currentAlliesHP;
    }

    // Refreshes this display.
    void Init();

    // Looks the parts up by partPaths; false (with an error in the log) when one is missing.
    bool BindParts();

    void OnEnable() override;
};

}  // namespace zarnoth
