#pragma once

#include <functional>

namespace zarnoth {

// What the game context asks of the menu scene's controller and camera, which are
// built on top of it. The menu controller and menu camera install their own answers
// when they start; ResetContextHooks puts the defaults back.
struct ContextHooks {
    // A menu camera exists in the scene. Default: the active scene is "menu".
    std::function<bool()> menuCameraExists;
    // Enables or disables the menu controller's UI while the pause panel is open.
    // Default: no controller, nothing to do.
    std::function<void(bool enabled)> setMenuUiEnabled;
    // Shows or hides the menu controller's "Multiplayer" child. Default: none.
    std::function<void(bool shown)> showMenuMultiplayer;
    // The menu is on its multiplayer page. Default: false.
    std::function<bool()> menuInMultiplayerPage;
};

ContextHooks& ContextSeams();
void ResetContextHooks();

}  // namespace zarnoth
