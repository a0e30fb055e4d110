#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// A picture for the UI: a region of a texture. The UI only passes the texture on
// to the painter; a sprite without one draws as its tint colour.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // The region inside the texture, in 0..1 texture coordinates (origin bottom-left).
    Rect uv{0, 0, 1, 1};
    // Size in pixels (what a "set native size" would give).
    Vector2 size{0, 0};
};

// The sprites layouts name, registered by the code that makes them (icons rendered
// at start, generated panels). The engine's own: a new engine has none.
namespace SpriteRegistry {
void Register(std::shared_ptr<const Sprite> sprite);
// Null when no sprite has that name.
std::shared_ptr<const Sprite> Find(std::string_view name);
void Clear();
}  // namespace SpriteRegistry

}  // namespace engine
