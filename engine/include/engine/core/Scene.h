#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Scene handles of a root object: objects kept across loads, templates (outside
// every scene), and then one new handle per loaded scene.
inline constexpr int kKeepAliveScene = 0;
inline constexpr int kTemplateScene = -1;

// The progress of an asynchronous scene load. Progress climbs to 0.9 while the
// scene loads and stays there until allowSceneActivation is true; activation
// happens at the end of a frame, after which progress is 1 and isDone true.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;  // no scene of that name
};

// Builds a scene's content; runs with the new scene active, so created objects belong to it.
using SceneBuilder = std::function<void()>;

namespace SceneManager {
void RegisterScene(const std::string& name, SceneBuilder builder);
bool HasScene(const std::string& name);
// Starts loading; the current scene's objects (but those kept alive) are destroyed
// when the new one activates.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
// Loads at the end of this frame, without holding activation back.
void LoadScene(const std::string& name);
const std::string& activeSceneName();
int activeSceneHandle();
// Frames a load takes to reach 0.9 (at least 1).
void SetLoadFrames(int frames);
}  // namespace SceneManager

}  // namespace engine
