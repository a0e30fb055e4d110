#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// What the GUI pass drew this frame, in screen pixels with (0, 0) at the top
// left. The immediate-mode GUI fills it; the backend draws it (or, headless,
// only keeps it so tests can check what the player would see). Cleared when the
// next GUI pass begins.
struct OverlayItem {
    enum class Kind { Text, Box, Texture };
    Kind kind = Kind::Box;
    Rect rect;             // the rectangle asked for
    Vector2 textPosition;  // top left of the text after alignment
    std::string text;
    Color color;
    float fontSize = 0;
    std::shared_ptr<Texture> texture;
};

namespace Overlay {
std::vector<OverlayItem>& Items();
void Clear();
// Size of a text in pixels at a font size, from the backend's fonts (headless: a
// simple metric: half the size per Latin or Cyrillic letter, the full size per
// CJK one, one line per '\n').
Vector2 MeasureText(const std::string& text, float fontSize);
// Glyphs to bake into the font atlas.
void RegisterGlyphs(const std::string& text);
}  // namespace Overlay

}  // namespace engine
