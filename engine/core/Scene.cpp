/*
 * Static front for scene handling: each call forwards to the engine that is current at that
 * moment, so an engine must exist first.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    Engine::Current().RegisterScene(name, std::move(builder));
}
bool SceneManager::HasScene(const std::string& name) {
    return Engine::Current().HasScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().LoadSceneAsync(name);
}
void SceneManager::LoadScene(const std::string& name) {
    auto op = Engine::Current().LoadSceneAsync(name);
    // Uses the same operation as the async call and sets its progress to 0.9, then returns without
    // waiting for the operation.
    op->progress = 0.9f;
}
const std::string& SceneManager::activeSceneName() {
    return Engine::Current().activeSceneName();
}
int SceneManager::activeSceneHandle() {
    return Engine::Current().activeSceneHandle();
}
void SceneManager::SetLoadFrames(int frames) {
    Engine::Current().SetLoadFrames(frames);
}

}  // namespace engine
