/*
 * Finds the scene's canvas and main camera on demand and keeps them in the session's ContextState,
 * repeating the search only when the kept object no longer serves.
 */
#include "core/ContextState.h"

#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace zarnoth {

ContextState& ContextState::current() {
    return SessionPart<ContextState>();
}

engine::GameObject* ContextState::canvas() {
    engine::Ref<engine::GameObject>& _canvas = current()._canvas;
    if (!_canvas || !_canvas->alive()) {
        // The screen's canvas: a map may have a thing of that name too (the ring's cloth).
        engine::GameObject* found = nullptr;
        // The first active root with the name wins. Activity is tested only here: a kept canvas
        // that is switched off later is still returned while it lives.
        for (engine::Canvas* root : engine::Canvas::RootCanvases())
            if (!found && root->gameObject()->name() == "Canvas" &&
                root->gameObject()->activeInHierarchy())
                found = root->gameObject();
        // Nothing is kept on failure, so the next call searches, and logs, again.
        if (!found) {
            engine::Log::Error("Cannot find Canvas!");
            return nullptr;
        }
        _canvas = found;
    }
    return _canvas.get();
}

engine::Camera* ContextState::mainCamera() {
    engine::Ref<engine::Camera>& currentMainCamera = current().currentMainCamera;
    if (!currentMainCamera || !currentMainCamera->isActiveAndEnabled())
        currentMainCamera = engine::Camera::main();
    return currentMainCamera.get();
}

bool ContextState::InverseTransformPoint(engine::Vector3 point) {
    engine::Camera* camera = mainCamera();
    if (!camera) return false;
    // In the camera's local space z runs forward, so a point level with the camera (z = 0) does
    // not count as in front.
    return camera->transform()->InverseTransformPoint(point).z > 0;
}

}  // namespace zarnoth
