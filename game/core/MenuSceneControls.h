#pragma once

#include "core/SessionPart.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace zarnoth {

class MenuSceneControls;

// The menu controller the menu scene handed down, null outside the menu scene. One per
// game session.
struct MenuSceneLink {
    MenuSceneControls* current = nullptr;
};

// What the game context asks of the menu scene around its pause and loading panels
// (whether the scene has the menu camera, and the menu controller's UI), and what the
// garage asks of the menus. The menu scene hands its controller down when it is built
// (MenuSceneControls::Provide); a battle map has none, so the context finds no menu
// camera and no menu UI there.
class MenuSceneControls {
  public:
    virtual ~MenuSceneControls() = default;
    virtual bool MenuCameraExists() const = 0;
    // The menus can be worked (false while the pause panel is open).
    virtual void SetMenuUiEnabled(bool enabled) = 0;
    // Shows or hides the controller's "Multiplayer" child.
    virtual void ShowMenuMultiplayer(bool shown) = 0;
    // The menu is on its multiplayer page.
    virtual bool MenuInMultiplayerPage() const = 0;
    // Slides a window the garage shows over the menus (the first-army panel) from `from`
    // to `to` in `seconds` of game time.
    virtual void StartSlide(engine::RectTransform* element, engine::Vector2 from,
                            engine::Vector2 to, float seconds) = 0;
    // The player is editing the army: the garage's units keep still.
    virtual bool MenuEditingArmy() const = 0;

    // The scene's menu controller, or null outside the menu scene.
    static MenuSceneControls* current() { return link().current; }
    static void Provide(MenuSceneControls* menu) { link().current = menu; }
    // The link of the session the running engine belongs to.
    static MenuSceneLink& link() { return SessionPart<MenuSceneLink>(); }
};

}  // namespace zarnoth
