#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum DepthTextureMode : unsigned { kDepthTextureNone = 0, kDepthTextureDepth = 1 };

// Renders the scene from its object's pose: perspective (or orthographic) along
// the object's forward axis into the screen or a RenderTexture.
// Screen points are in pixels with (0, 0) at the lower left; z is the distance
// along the camera's forward axis in world units.
class Camera : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;  // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu;
    unsigned depthTextureMode = kDepthTextureNone;
    std::shared_ptr<RenderTexture> targetTexture;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Renders this camera now (into its target texture, for icons); a frame
    // renders every enabled camera by itself.
    void Render();
    void CopyAuthored(const Component& source) override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras sorted by depth.
    static std::vector<Camera*> allCameras();
};

}  // namespace engine
