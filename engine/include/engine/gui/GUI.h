#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct GUIStyleState {
    std::shared_ptr<Texture> background;
    Color textColor = Color::white();
};

// How a label or box looks: font size (0: the default, 14), one of nine
// alignments, text colour and background texture.
struct GUIStyle {
    GUIStyleState normal;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GUISkin {
    GUIStyle label;
    GUIStyle box;  // a dark translucent background, text at the upper centre
};

// Immediate-mode overlay, called from OnGUI. Rectangles are in screen pixels
// with (0, 0) at the top left. Everything drawn lands in the frame's overlay
// list (Drawn()), which the window backend turns into pixels.
namespace GUI {
void Label(const Rect& rect, const std::string& text);
void Label(const Rect& rect, const std::string& text, const GUIStyle& style);
// The style's background stretched over the rectangle, then the text.
void Box(const Rect& rect, const std::string& text = {});
void Box(const Rect& rect, const std::string& text, const GUIStyle& style);
void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture);
// Tint of everything drawn after it (multiplies text and texture colours).
Color color();
void SetColor(Color c);
GUISkin& skin();
// Size of a text in a style.
Vector2 CalcSize(const std::string& text, const GUIStyle& style);
// Glyphs the game will show, so the fonts have them from the first frame.
void RegisterGlyphs(const std::string& text);
// What the GUI pass of the last frame drew, in order.
const std::vector<OverlayItem>& Drawn();
inline constexpr int kDefaultFontSize = 14;
}  // namespace GUI

}  // namespace engine
