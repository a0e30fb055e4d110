#include "camera/EnemyArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace zarnoth {

namespace {

using engine::Vector2;
using engine::Vector3;

// The point in the camera's view, scaled so that the screen's edges are at x and y = ±z.
Vector3 ViewPoint(const engine::Camera& camera, Vector3 point, float width, float height) {
    const Vector3 local = camera.transform()->InverseTransformPoint(point);
    const float tanHalf =
        std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * engine::Mathf::Deg2Rad * 0.5f);
    const float aspect = height > 0 ? width / height : 1.0f;
    return {local.x / (tanHalf * aspect), local.y / tanHalf, local.z};
}

// Inside the arrowhead of the picture pointing along +x, in units of half the picture.
bool InArrow(float x, float y, float grow) {
    // A head with a notched back: the tip at (0.8, 0), the barbs at (-0.45, ±0.6), the
    // notch at (-0.1, 0); `grow` widens it for the dark rim.
    x /= grow;
    y = std::fabs(y) / grow;
    if (x > 0.8f || x < -0.45f) return false;
    // Under the edge from the tip to the barb, and beyond the edge from the barb to the notch.
    const bool underFront = y <= (0.8f - x) * (0.6f / 1.25f);
    const bool pastNotch = x >= -0.1f - y * (0.35f / 0.6f);
    return underFront && pastNotch;
}

std::shared_ptr<engine::Texture> DrawPicture(float angle) {
    constexpr int n = EdgeArrowLook::kSize;
    constexpr int samples = 4;
    auto picture = std::make_shared<engine::Texture>(n, n);
    picture->wrapMode = engine::TextureWrapMode::Clamp;
    picture->name = "EdgeArrow";
    const float c = std::cos(angle), s = std::sin(angle);
    const engine::Color fill{0.95f, 0.22f, 0.16f, 1};
    const engine::Color rim{0.05f, 0.05f, 0.07f, 1};
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            int inFill = 0, inRim = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Picture rows go up from the bottom; overlay directions go down.
                    const float x = ((px + (sx + 0.5f) / samples) / n) * 2 - 1;
                    const float y = 1 - ((py + (sy + 0.5f) / samples) / n) * 2;
                    // Turn the sample back into the frame of the arrow pointing along +x.
                    const float ax = x * c + y * s;
                    const float ay = -x * s + y * c;
                    if (InArrow(ax, ay, 1))
                        ++inFill;
                    else if (InArrow(ax, ay, 1.22f))
                        ++inRim;
                }
            const float total = samples * samples;
            const float fillPart = static_cast<float>(inFill) / total;
            const float rimPart = static_cast<float>(inRim) / total;
            const float alpha = fillPart + rimPart * 0.8f;
            if (alpha <= 0) {
                picture->SetPixel(px, n - 1 - py, engine::Color{0, 0, 0, 0});
                continue;
            }
            const float f = fillPart / (fillPart + rimPart);
            picture->SetPixel(
                px, n - 1 - py,
                engine::Color{fill.r * f + rim.r * (1 - f), fill.g * f + rim.g * (1 - f),
                              fill.b * f + rim.b * (1 - f), alpha});
        }
    picture->Apply();
    return picture;
}

}  // namespace

bool OnScreen(const engine::Camera& camera, Vector3 point, float width, float height) {
    const Vector3 v = ViewPoint(camera, point, width, height);
    return v.z > 0 && std::fabs(v.x) <= v.z && std::fabs(v.y) <= v.z;
}

std::optional<EdgeArrow> ArrowToward(const engine::Camera& camera, Vector3 point, float width,
                                     float height, float margin) {
    if (OnScreen(camera, point, width, height)) return std::nullopt;
    const Vector3 v = ViewPoint(camera, point, width, height);
    // In screen pixels, y up; the same way whether the point is in front or behind.
    Vector2 d{v.x * width / 2, v.y * height / 2};
    if (d.magnitude() < 1e-4f * std::max(1.0f, std::fabs(v.z))) d = {0, -1};
    d = d / d.magnitude();
    const float halfWidth = std::max(0.0f, width / 2 - margin);
    const float halfHeight = std::max(0.0f, height / 2 - margin);
    float t = std::numeric_limits<float>::infinity();
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, halfWidth / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, halfHeight / std::fabs(d.y));
    EdgeArrow arrow;
    arrow.position = {width / 2 + d.x * t, height / 2 - d.y * t};
    arrow.direction = {d.x, -d.y};
    return arrow;
}

const std::shared_ptr<engine::Texture>& EdgeArrowLook::Picture(Vector2 direction) {
    // Overlay directions go down; the picture's angle is counted from +x anticlockwise.
    const float angle = std::atan2(-direction.y, direction.x);
    const float step = 2 * engine::Mathf::PI / kDirections;
    int index = static_cast<int>(std::lround(angle / step)) % kDirections;
    if (index < 0) index += kDirections;
    std::shared_ptr<engine::Texture>& picture = pictures_[static_cast<std::size_t>(index)];
    if (!picture) picture = DrawPicture(static_cast<float>(index) * step);
    return picture;
}

}  // namespace zarnoth
