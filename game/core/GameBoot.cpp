#include "core/GameBoot.h"

#include "core/ContextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zarnoth {

void BootGame() {
    engine::Engine& e = engine::Engine::Current();
    e.RegisterScene("menu", [] {
        engine::GameObject::Create("Main Camera");
        BuildSceneContext();
    });
    e.LoadSceneAsync("menu");
    engine::Log::Info("Zarnoth booted");
}

}  // namespace zarnoth
