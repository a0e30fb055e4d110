#pragma once

namespace zarnoth {

// Name paths under the UI root that the battle code looks up: the battle panel (army/BattlePanel.h)
// and its result panel (battle/CToolsBattle.h).
namespace battlePanelPaths {
inline constexpr const char* panel = "battlePanel";
inline constexpr const char* lifes = "battlePanel/lifes";
inline constexpr const char* endBattlePanel = "battlePanel/endBattlePanel";
inline constexpr const char* moneyWon = "battlePanel/endBattlePanel/moneyWon";
inline constexpr const char* resultBG = "battlePanel/endBattlePanel/resultBG";
inline constexpr const char* leave = "battlePanel/endBattlePanel/leave";
inline constexpr const char* pause = "battlePanel/pause";
}  // namespace battlePanelPaths

}  // namespace zarnoth
