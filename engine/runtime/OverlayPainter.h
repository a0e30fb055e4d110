#pragma once

#include <vector>

#include "engine/ui/UiPainter.h"

namespace engine {

// Draws the retained UI into the frame's overlay, which the render backend draws
// (with the game's fonts) or, headless, keeps for tests. Clipping is done here:
// boxes and pictures are cut to the clip rectangle, lines outside it are skipped.
class OverlayPainter : public UiPainter {
  public:
    void BeginFrame(Vector2 screenSize) override;
    void FillRect(Rect rect, Color color) override;
    void DrawImage(const ImageDraw& image) override;
    void DrawText(const TextDraw& text) override;
    void PushClipRect(Rect rect) override;
    void PopClipRect() override;
    Vector2 MeasureText(std::string_view text, float fontSize) override;

  private:
    bool Clip(Rect& rect) const;
    std::vector<Rect> clips_;
};

}  // namespace engine
