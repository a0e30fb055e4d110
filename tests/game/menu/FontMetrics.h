#pragma once

// Text measured as the window draws it: the advances of the Noto Sans CJK font the game's
// overlay bakes (its Chinese face, or its Japanese face for a text with kana), so a headless
// test lays labels out with the widths a player sees.

#include <string_view>

#include "engine/ui/UiPainter.h"

namespace menu_test {

class FontMetricsPainter : public engine::RecordingPainter {
  public:
    // False when the font file cannot be read (fonts-noto-cjk is missing).
    static bool Available();
    engine::Vector2 MeasureText(std::string_view text, float fontSize) override;
};

}  // namespace menu_test
