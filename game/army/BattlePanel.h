#pragma once

#include <filesystem>

#include "battle/BattlePanelPaths.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

// The battle panel's layout file.
std::filesystem::path BattleLayoutFile();

// The handlers and components the battle layout names.
void RegisterBattleUi();

// Loads the battle panel (hidden) under the UI root of the scene being built, behind the
// pause and loading panels, and connects the army bars to the units' hits. Null when
// there is no UI root or the layout cannot be loaded (the error is logged).
engine::GameObject* LoadBattlePanel();

}  // namespace zarnoth
