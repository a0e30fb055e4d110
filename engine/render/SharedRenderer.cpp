#include "SharedRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"

namespace engine::detail {

void SharedRenderer::OnRender() {
    stats_ = RenderStats{};
    labels_.clear();
    for (Camera* cam : Camera::allCameras()) {
        if (!cam->alive()) continue;
        BuildCameraQueue(*cam, queue_);
        CountQueue(queue_, stats_);
        DrawCamera(*cam, queue_);
        if (cam->targetTexture)
            cam->targetTexture->MarkRendered();
        else if (!queue_.texts.empty())
            labels_.emplace_back(cam, queue_.texts);
    }
}

void SharedRenderer::RenderCamera(Camera& camera) {
    CameraQueue q;
    BuildCameraQueue(camera, q);
    DrawCamera(camera, q);
    if (camera.targetTexture) camera.targetTexture->MarkRendered();
}

void SharedRenderer::OnGUIBegin() {
    Overlay::Clear();
    // 3D labels are drawn first, under the GUI, at their projected place.
    for (const auto& [cam, texts] : labels_) {
        const float screenH = static_cast<float>(cam->pixelHeight());
        const float halfTan = std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
        for (const TextMesh* t : texts) {
            if (!t->alive()) continue;
            Vector3 p = cam->WorldToScreenPoint(t->transform()->position());
            if (p.z <= cam->nearClipPlane || p.z >= cam->farClipPlane) continue;
            float size = cam->orthographic
                             ? t->characterSize * screenH / (2.0f * cam->orthographicSize)
                             : t->characterSize * screenH / (2.0f * halfTan * p.z);
            if (size < 2.0f) continue;
            OverlayItem item;
            item.kind = OverlayItem::Kind::Text;
            item.text = t->text;
            item.color = t->color;
            item.fontSize = size;
            Vector2 extent = Overlay::MeasureText(t->text, size);
            int a = static_cast<int>(t->anchor);
            float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
            item.textPosition = {p.x - extent.x * fx, screenH - p.y - extent.y * fy};
            item.rect = {item.textPosition.x, item.textPosition.y, extent.x, extent.y};
            Overlay::Items().push_back(std::move(item));
        }
    }
}

void SharedRenderer::OnGUIEnd() {
    stats_.overlayItems = static_cast<int>(Overlay::Items().size());
    DrawOverlay();
}

void SharedRenderer::OnFrameEnd() {
    ++frames_;
    if (!options_.screenshotPath.empty() && frames_ == options_.screenshotFrame)
        RequestCapture(options_.screenshotPath);
    bool capture = captureRequested_;
    captureRequested_ = false;
    FinishFrame(capture);
    if (capture && !capturePath_.empty()) {
        if (capture_.empty())
            Log::Warning("No screenshot written to " + capturePath_ +
                         ": headless runs draw no pixels");
        else if (WritePng(capturePath_, capture_))
            Log::Info("Screenshot written to " + capturePath_);
        capturePath_.clear();
    }
}

}  // namespace engine::detail
