/*
 * Keeps a registry of enabled cameras and converts points between world, viewport (0 to 1) and
 * pixel coordinates. Sizes come from the target texture if there is one, otherwise from the
 * screen, and feed the aspect ratio used by both the projection and its inverse. The screen
 * conversions go through the viewport ones. Drawing is handed to the current render system and
 * does nothing without one.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "Registry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

using CameraRegistry = detail::Registry<Camera>;

void Camera::OnEnable() {
    CameraRegistry::Add(this);
}
void Camera::OnDisable() {
    CameraRegistry::Remove(this);
}
Camera::~Camera() {
    // Covers a camera destroyed without OnDisable, which would otherwise leave a dangling pointer
    // in the registry.
    CameraRegistry::Remove(this);
}

Camera* Camera::main() {
    // With several tagged cameras the first in registry order wins, whatever its depth.
    for (Camera* c : CameraRegistry::List())
        if (c->gameObject()->tag() == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the registry keeps its own order; the stable sort leaves cameras of equal
    // depth in that order.
    std::vector<Camera*> cams = CameraRegistry::List();
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near so the depth range is never zero or reversed: near 5 with far 2 gives
    // a far plane of 5.001.
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 shows an area 20 wide
        // and 10 high.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = viewProjectionMatrix() * Vector4{world.x, world.y, world.z, 1.0f};
    // In perspective w is near zero for a point level with the camera, so a tiny value stands in
    // to avoid dividing by zero.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // The returned z is the distance along the view direction in world units, negative behind the
    // camera. ViewportToWorldPoint expects the same measure, which lets the two undo each other.
    float depth = Vector3::Dot(world - transform()->position(), transform()->forward());
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        // Half the view's height at distance 1. At 90 degrees it is 1, so viewport (1, 0.5, 10) at
        // aspect 2 becomes the local point (20, 0, 10).
        float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
        local = {nx * t * aspect() * viewport.z, ny * t * viewport.z, viewport.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w = static_cast<float>(std::max(pixelWidth(), 1));
    float h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel, so they share the camera's forward; perspective rays spread
    // out from its position.
    if (orthographic) return {nearPoint, transform()->forward()};
    return {nearPoint, (nearPoint - transform()->position()).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    float w = static_cast<float>(std::max(pixelWidth(), 1));
    float h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportPointToRay({screen.x / w, screen.y / h, 0});
}

void Camera::Render() {
    if (RenderSystem* r = render::Get()) r->RenderCamera(*this);
}

void Camera::CopyAuthored(const Component& source) {
    // The cast is unchecked, so source must be a Camera. The target texture is not copied.
    const auto& s = static_cast<const Camera&>(source);
    fieldOfView = s.fieldOfView;
    nearClipPlane = s.nearClipPlane;
    farClipPlane = s.farClipPlane;
    orthographic = s.orthographic;
    orthographicSize = s.orthographicSize;
    clearFlags = s.clearFlags;
    backgroundColor = s.backgroundColor;
    depth = s.depth;
    cullingMask = s.cullingMask;
    depthTextureMode = s.depthTextureMode;
}

}  // namespace engine
