/*
 * Keeps one process-wide set of hooks, filled with defaults on first use so that none is empty
 * before a controller installs its own.
 */
#include "core/ContextHooks.h"

#include "engine/core/Scene.h"

namespace zarnoth {

namespace {
ContextHooks Defaults() {
    ContextHooks hooks;
    hooks.menuCameraExists = [] { return engine::SceneManager::activeSceneName() == "menu"; };
    hooks.setMenuUiEnabled = [](bool) {};
    hooks.showMenuMultiplayer = [](bool) {};
    hooks.menuInMultiplayerPage = [] { return false; };
    return hooks;
}
}  // namespace

ContextHooks& ContextSeams() {
    static ContextHooks hooks = Defaults();
    return hooks;
}

void ResetContextHooks() {
    // Assigned in place, so references from ContextSeams stay valid.
    ContextSeams() = Defaults();
}

}  // namespace zarnoth
