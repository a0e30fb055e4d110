/*
 * Stands in for a real renderer by storing draw calls as a list of commands that can be searched
 * afterwards. BeginFrame empties the list, and each command then records the clip in force when it
 * was made.
 */
#include <algorithm>

#include "Utf8.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Clamping gives rectangles that do not overlap a zero size instead of a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void RecordingPainter::BeginFrame(Vector2 screenSize) {
    screen_ = screenSize;
    clips_.clear();
    commands_.clear();
}

Rect RecordingPainter::CurrentClip() const {
    return clips_.empty() ? Rect{0, 0, screen_.x, screen_.y} : clips_.back();
}

void RecordingPainter::FillRect(Rect rect, Color color) {
    Command c{Kind::Fill, rect, CurrentClip(), color, {}, {}};
    commands_.push_back(std::move(c));
}

void RecordingPainter::DrawImage(const ImageDraw& image) {
    Command c{Kind::Image, image.rect, CurrentClip(), image.color, image, {}};
    commands_.push_back(std::move(c));
}

void RecordingPainter::DrawText(const TextDraw& text) {
    Command c{Kind::Text, text.rect, CurrentClip(), text.color, {}, text};
    commands_.push_back(std::move(c));
}

void RecordingPainter::PushClipRect(Rect rect) {
    // Intersecting with the current clip means a nested clip can shrink the visible area but not
    // widen it.
    clips_.push_back(Intersect(CurrentClip(), rect));
    commands_.push_back(Command{Kind::PushClip, clips_.back(), clips_.back(), {}, {}, {}});
}

void RecordingPainter::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
    // Recorded even when the stack was empty, with the clip that applies after the pop.
    commands_.push_back(Command{Kind::PopClip, {}, CurrentClip(), {}, {}, {}});
}

Vector2 RecordingPainter::MeasureText(std::string_view text, float fontSize) {
    float w = 0;
    // Widths need no font: at size 20, one narrow and one wide character measure 10 + 20 = 30.
    for (char32_t c : utf8::Decode(text)) w += utf8::IsWide(c) ? fontSize : fontSize * 0.5f;
    return {w, LineHeight(fontSize)};
}

std::vector<std::string> RecordingPainter::texts() const {
    std::vector<std::string> out;
    for (const Command& c : commands_)
        if (c.kind == Kind::Text) out.push_back(c.text.text);
    return out;
}

// Returns the first match in draw order. The pointer refers into commands_, so it must not be kept
// across further drawing or BeginFrame.
const RecordingPainter::Command* RecordingPainter::FindText(std::string_view fragment) const {
    for (const Command& c : commands_)
        if (c.kind == Kind::Text && c.text.text.find(fragment) != std::string::npos) return &c;
    return nullptr;
}

}  // namespace engine
