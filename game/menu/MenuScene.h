#pragma once

namespace zarnoth {

// Builds the menu scene into the active scene after its context (BuildSceneContext): the
// garage with the player's army, the menu camera and the menus over it.
void BuildMenuScene();

}  // namespace zarnoth
