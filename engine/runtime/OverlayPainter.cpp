/*
 * Turns UI draw calls into overlay items, appended in call order after clipping. Pushed clip
 * rectangles are intersected with the one below, so the top of the stack alone decides what shows.
 * BeginFrame empties the stack, so a push left without its pop does not reach the next frame.
 */
#include "OverlayPainter.h"

#include <algorithm>
#include <string>

#include "engine/render/Overlay.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {
// Rectangles that do not meet give zero size, not negative: spans 0..10 and 20..30 would yield 10
// - 20.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void OverlayPainter::BeginFrame(Vector2) {
    clips_.clear();
}

// Shrinks the rectangle in place; false means nothing is left to draw.
bool OverlayPainter::Clip(Rect& rect) const {
    if (!clips_.empty()) rect = Intersect(rect, clips_.back());
    return rect.width > 0 && rect.height > 0;
}

void OverlayPainter::FillRect(Rect rect, Color color) {
    if (color.a <= 0 || !Clip(rect)) return;
    OverlayItem item;
    item.kind = OverlayItem::Kind::Box;
    item.rect = rect;
    item.color = color;
    Overlay::Items().push_back(std::move(item));
}

void OverlayPainter::DrawImage(const ImageDraw& image) {
    // A picture without a texture becomes a plain box in its colour.
    if (!image.sprite || !image.sprite->texture) {
        FillRect(image.rect, image.color);
        return;
    }
    Rect rect = image.rect;
    if (image.color.a <= 0 || !Clip(rect)) return;
    OverlayItem item;
    item.kind = OverlayItem::Kind::Texture;
    item.rect = rect;
    item.color = image.color;
    item.texture = image.sprite->texture;
    Overlay::Items().push_back(std::move(item));
}

void OverlayPainter::DrawText(const TextDraw& text) {
    if (text.text.empty() || text.color.a <= 0) return;
    if (!clips_.empty()) {
        Rect line = Intersect(text.rect, clips_.back());
        if (line.width <= 0 || line.height <= 0) return;
    }
    OverlayItem item;
    item.kind = OverlayItem::Kind::Text;
    // The uncut rectangle: a line partly inside the clip is emitted whole.
    item.rect = text.rect;
    item.textPosition = {text.rect.x, text.rect.y};
    item.text = text.text;
    item.color = text.color;
    item.fontSize = text.fontSize;
    Overlay::Items().push_back(std::move(item));
}

void OverlayPainter::PushClipRect(Rect rect) {
    clips_.push_back(clips_.empty() ? rect : Intersect(rect, clips_.back()));
}

void OverlayPainter::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

Vector2 OverlayPainter::MeasureText(std::string_view text, float fontSize) {
    return Overlay::MeasureText(std::string(text), fontSize);
}

}  // namespace engine
