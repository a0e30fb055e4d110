#pragma once

#include <filesystem>

namespace engine {
class GameObject;
}

namespace zarnoth {

// Name paths under the UI root that the battle code looks up.
namespace battlePanelPaths {
inline constexpr const char* panel = "battlePanel";
inline constexpr const char* lifes = "battlePanel/lifes";
inline constexpr const char* endBattlePanel = "battlePanel/endBattlePanel";
inline constexpr const char* moneyWon = "battlePanel/endBattlePanel/moneyWon";
inline constexpr const char* resultBG = "battlePanel/endBattlePanel/resultBG";
inline constexpr const char* leave = "battlePanel/endBattlePanel/leave";
inline constexpr const char* pause = "battlePanel/pause";
}  // namespace battlePanelPaths

// The battle panel's layout file.
std::filesystem::path BattleLayoutFile();

// The handlers and components the battle layout names.
void RegisterBattleUi();

// Loads the battle panel (hidden) under the UI root of the scene being built, behind the
// pause and loading panels, and connects the army bars to the units' hits. Null when
// there is no UI root or the layout cannot be loaded (the error is logged).
engine::GameObject* LoadBattlePanel();

}  // namespace zarnoth
