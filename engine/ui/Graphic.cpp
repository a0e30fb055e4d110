/*
 * Draws sprites and text for UI elements and tests whether a point lies on them. Image and Text
 * share the base class's rectangle lookup and its tint and alpha handling, then map the world
 * rectangle to the screen and hand finished draw records to the painter in the context. Text first
 * breaks its string into lines using that painter's own measurements, so wrapping follows
 * whichever painter is in use. Nothing is drawn without a RectTransform or when the final alpha is
 * zero or less.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "Utf8.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

// Uses the axis-aligned bounds from worldRect, so a rotated element also reports hits in the empty
// corners around it. raycastTarget plays no part here.
bool Graphic::HitTest(Vector2 p) const {
    const RectTransform* r = rectTransform();
    return r && r->worldRect().Contains(p);
}

Color Graphic::DrawColor(const UiDrawContext& context) const {
    Color c = color * tint_;
    c.a *= context.alpha;
    return c;
}

// The cast is unchecked, so source must be the same kind of component. tint_ keeps its current
// value.
void Graphic::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const Graphic&>(source);
    color = s.color;
    raycastTarget = s.raycastTarget;
}

// --- Image --------------------------------------------------------------------

void Image::SetFillAmount(float v) {
    fillAmount_ = Mathf::Clamp01(v);
}

void Image::Draw(const UiDrawContext& context) {
    const RectTransform* r = rectTransform();
    if (!r) return;
    const Color c = DrawColor(context);
    if (c.a <= 0) return;
    ImageDraw d;
    d.sprite = sprite.get();
    d.rect = context.ToScreen(r->worldRect());
    d.uv = {0, 0, 1, 1};
    d.color = c;
    if (type == Type::Filled) {
        const float a = fillAmount_;
        if (a <= 0) return;
        // Rectangle and texture window shrink together, which crops the sprite instead of
        // squeezing it. With w 200, a 0.25 and fillOrigin 1, the width becomes 50, x moves right
        // by 150 and uv covers 0.75 to 1.
        if (fillMethod == FillMethod::Horizontal) {
            const float w = d.rect.width;
            d.rect.width = w * a;
            d.uv.width = a;
            if (fillOrigin == 1) {
                d.rect.x += w * (1 - a);
                d.uv.x = 1 - a;
            }
        } else if (fillMethod == FillMethod::Vertical) {
            const float h = d.rect.height;
            d.rect.height = h * a;
            d.uv.height = a;
            if (fillOrigin == 1) {
                d.uv.y = 1 - a;  // the top part stays; screen y grows downwards
            } else {
                // The bottom part stays: with h 100 and a 0.3, the rectangle starts 70 lower and
                // is 30 high, while uv.y remains 0.
                d.rect.y += h * (1 - a);
            }
        } else {
            d.radialAmount = a;
            d.radialOrigin = std::clamp(fillOrigin, 0, 3);
            d.radialClockwise = fillClockwise;
        }
    }
    // Without a sprite a flat rectangle is enough, but a partial radial fill still goes to
    // DrawImage, as FillRect takes no radial settings.
    if (!d.sprite && d.radialAmount >= 1.0f)
        context.painter->FillRect(d.rect, c);
    else
        context.painter->DrawImage(d);
}

void Image::CopyAuthored(const Component& source) {
    Graphic::CopyAuthored(source);
    const auto& s = static_cast<const Image&>(source);
    sprite = s.sprite;
    type = s.type;
    fillMethod = s.fillMethod;
    fillOrigin = s.fillOrigin;
    fillClockwise = s.fillClockwise;
    fillAmount_ = s.fillAmount_;
}

// --- Text ---------------------------------------------------------------------

namespace {
// Greedy line breaking: at '\n', and when a line gets wider than `width`, before
// the last space or wide (CJK) character that fits, or mid-word when there is none.
std::vector<std::string> BreakLines(const std::string& text, float width, float size,
                                    UiPainter& painter, bool wrap) {
    std::vector<std::u32string> paras(1);
    for (char32_t c : utf8::Decode(text)) {
        if (c == '\n')
            paras.emplace_back();
        else if (c != '\r')
            paras.back().push_back(c);
    }
    auto measure = [&](const std::u32string& p, size_t from, size_t to) {
        return painter
            .MeasureText(utf8::Encode(std::u32string_view(p).substr(from, to - from)), size)
            .x;
    };
    std::vector<std::string> lines;
    for (const std::u32string& p : paras) {
        // An empty paragraph still yields one empty line, so blank lines keep their height.
        if (!wrap || width <= 0 || p.empty()) {
            lines.push_back(utf8::Encode(p));
            continue;
        }
        size_t start = 0;
        while (start < p.size()) {
            // One character is accepted unmeasured, so a character wider than the box still gets a
            // line and the loop moves forward.
            size_t end = start + 1;
            while (end < p.size() && measure(p, start, end + 1) <= width) ++end;
            if (end < p.size()) {
                // p[end] is the first character that does not fit. With room for three characters,
                // "ab cd" gives end 3, steps back to the space at 2 and yields "ab" and "cd".
                for (size_t b = end; b > start; --b)
                    if (p[b] == ' ' || utf8::IsWide(p[b]) || utf8::IsWide(p[b - 1])) {
                        end = b;
                        break;
                    }
            }
            std::u32string line = p.substr(start, end - start);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(utf8::Encode(line));
            // Spaces at the break belong to neither line, and if nothing but spaces remains, no
            // further line is added.
            start = end;
            while (start < p.size() && p[start] == ' ') ++start;
        }
    }
    return lines;
}
}  // namespace

void Text::Draw(const UiDrawContext& context) {
    const RectTransform* r = rectTransform();
    if (!r || text_.empty()) return;
    const Color c = DrawColor(context);
    if (c.a <= 0) return;
    UiPainter& painter = *context.painter;
    const Rect box = context.ToScreen(r->worldRect());
    const float px = fontSize * transform()->lossyScale().y;
    const std::vector<std::string> lines = BreakLines(text_, box.width, px, painter, wrap);
    const float pitch = painter.LineHeight(px) * lineSpacing;
    const float total = pitch * static_cast<float>(lines.size());
    // Relies on the enum running row by row with three columns: value 5 gives row 1 and col 2,
    // centred vertically and aligned right.
    const int a = static_cast<int>(alignment);
    const int row = a / 3, col = a % 3;
    float y = box.y;
    // With a box height of 100 and a total of 60, the text starts 20 below the top. Text taller
    // than the box starts above it.
    if (row == 1) y = box.y + (box.height - total) / 2;
    if (row == 2) y = box.y + box.height - total;
    for (const std::string& line : lines) {
        const float w = painter.MeasureText(line, px).x;
        float x = box.x;
        if (col == 1) x = box.x + (box.width - w) / 2;
        if (col == 2) x = box.xMax() - w;
        if (!line.empty()) {
            TextDraw d;
            d.text = line;
            d.rect = {x, y, w, pitch};
            d.box = box;
            d.fontSize = px;
            d.color = c;
            d.alignment = alignment;
            painter.DrawText(d);
        }
        y += pitch;
    }
}

void Text::CopyAuthored(const Component& source) {
    Graphic::CopyAuthored(source);
    const auto& s = static_cast<const Text&>(source);
    text_ = s.text_;
    fontSize = s.fontSize;
    alignment = s.alignment;
    wrap = s.wrap;
    lineSpacing = s.lineSpacing;
    textId = s.textId;
}

}  // namespace engine
