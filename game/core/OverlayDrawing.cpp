/*
 * Draws shadowed labels and filled boxes through the engine's immediate-mode GUI. The label
 * borrows the caller's style, while the box keeps its style, texture and last colour in the
 * context state between calls.
 */
#include "core/OverlayDrawing.h"

#include <memory>

#include "core/ContextState.h"
#include "engine/render/Texture.h"

namespace zarnoth {

void DrawGUI(const engine::Rect& rect, const std::string& str, engine::GUIStyle& style,
             float alpha) {
    // The style is changed in place, so its colour is saved here and put back before the main
    // label is drawn.
    const engine::Color textColor = style.normal.textColor;
    style.normal.textColor = engine::Color(0, 0, 0, alpha);
    // A label at (10, 20) gets shadows at (9, 21), (11, 19), (11, 21) and (9, 19).
    static constexpr float offsets[4][2] = {{-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
    for (const auto& o : offsets)
        engine::GUI::Label(engine::Rect(rect.x + o[0], rect.y + o[1], rect.width, rect.height), str,
                           style);
    style.normal.textColor = textColor;
    engine::GUI::Label(rect, str, style);
}

void SetBackgroundColor(const engine::Rect& rect, engine::Color color) {
    ContextState& context = ContextState::current();
    engine::GUIStyle& style = context.solidBoxStyle;
    std::shared_ptr<engine::Texture>& backgroundTex = context.backgroundTex;
    engine::Color& _currentColor = context._currentColor;
    if (!backgroundTex) {
        backgroundTex = std::make_shared<engine::Texture>(1, 1);
        backgroundTex->SetPixel(0, 0, _currentColor);
        style = engine::GUI::skin().box;
    }
    style.normal.background = backgroundTex;
    if (color != _currentColor) {
        _currentColor = color;
        backgroundTex->SetPixel(0, 0, color);
        backgroundTex->Apply();
    }
    engine::GUI::Box(rect, {}, style);
}

}  // namespace zarnoth
