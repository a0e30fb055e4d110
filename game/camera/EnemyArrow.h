#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace zarnoth {

// The arrow at the screen's edge that points the player to enemies none of whom is on
// screen: where it stands and which way it points, and its look.
struct EdgeArrow {
    // Its centre, in overlay pixels (origin top left).
    engine::Vector2 position;
    // Which way it points on screen, a unit vector (y down, as the overlay's).
    engine::Vector2 direction;
};

// `point` lies in front of `camera` and inside a screen of that size.
bool OnScreen(const engine::Camera& camera, engine::Vector3 point, float width, float height);

// The arrow toward `point` on a screen of that size, `margin` pixels in from the edges;
// none while the point is on screen. A point behind the camera is pointed to the way the
// camera has to turn (down when it is straight behind).
std::optional<EdgeArrow> ArrowToward(const engine::Camera& camera, engine::Vector3 point,
                                     float width, float height, float margin);

// The arrow's pictures, drawn from code the first time each of its directions is asked for.
class EdgeArrowLook {
  public:
    static constexpr int kDirections = 32;
    static constexpr int kSize = 64;

    // The picture nearest to `direction` (as EdgeArrow::direction).
    const std::shared_ptr<engine::Texture>& Picture(engine::Vector2 direction);

  private:
    std::array<std::shared_ptr<engine::Texture>, kDirections> pictures_;
};

}  // namespace zarnoth
