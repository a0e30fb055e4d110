#pragma once

#include <filesystem>

namespace engine {
class GameObject;
}

namespace zarnoth {

// The handlers and components the shared scene layout (content/ui/common.json) names.
// Registered again by every scene build, since a new engine starts without them.
void RegisterContextUi();

// The file of the UI every scene shares: pause panel, loading panel, fade cover,
// cut-scene bars and damage flash.
std::filesystem::path CommonLayoutFile();

// What every scene of the game carries, built at the start of its builder: the scene's
// event bus ("EventManager"), the shared UI ("Canvas", from the common layout) and the
// context object ("GameContext": CTools and PersistenData). The first context keeps
// itself alive; the copy of a later scene destroys itself when it starts. Returns the
// scene's context object, null when the layout cannot be loaded (the error is logged).
engine::GameObject* BuildSceneContext();

}  // namespace zarnoth
