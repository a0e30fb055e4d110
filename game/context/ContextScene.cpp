#include "context/ContextScene.h"

#include "context/CTools.h"
#include "core/ContentPaths.h"
#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "input/ControllersManager.h"
#include "input/GamepadRumble.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

std::filesystem::path CommonLayoutFile() {
    return ContentDir() / "ui" / "common.json";
}

engine::GameObject* BuildSceneContext() {
    // A context from an earlier scene means this scene was reached through a scene change,
    // which leaves the screen covered in black until the new scene fades it back.
    const bool sceneChange = static_cast<bool>(CTools::state()._instance);
    // A battle's result panel hid the units' labels; every scene starts with them.
    CTools::state().guiState = true;

    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    // The focus keeper of the scene's menus and panels.
    engine::GameObject::Create("ControllersManager")->AddComponent<ControllersManager>();

    RegisterContextUi();
    engine::UiLayoutResult ui = engine::UiLayout::LoadFile(CommonLayoutFile());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    if (sceneChange) {
        if (engine::Transform* cover = ui.root->transform()->Find("fadeScreen")) {
            cover->gameObject()->SetActive(true);
            if (auto* image = cover->gameObject()->GetComponent<engine::Image>())
                image->color = engine::Color::black();
        }
    }

    engine::GameObject* context = engine::GameObject::Create("GameContext");
    context->AddComponent<CTools>();
    context->AddComponent<PersistenData>();
    context->AddComponent<GamepadRumble>();
    return context;
}

}  // namespace zarnoth
