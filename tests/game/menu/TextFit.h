#pragma once

// Checks that a panel's labels fit their rectangles and the screen, measured a little wider
// than the game's font draws, so a label that passes has room to spare in every language.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

namespace menu_test {

// Narrow characters 0.6 em wide, East Asian ones a whole em.
class GenerousPainter : public engine::RecordingPainter {
  public:
    engine::Vector2 MeasureText(std::string_view text, float fontSize) override {
        float width = 0;
        for (size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
            for (size_t k = 1; k < length && i + k < text.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            width += c >= 0x2E80 ? fontSize : fontSize * 0.6f;
            i += length;
        }
        return {width, LineHeight(fontSize)};
    }
};

// One message per line that leaves its label's rectangle, or label that leaves the screen,
// among the active labels under `root`. The layout must be up to date.
inline std::vector<std::string> TextOverflows(const engine::GameObject& root) {
    std::vector<std::string> faults;
    const engine::Vector2 screen = engine::Canvas::screenSize();
    constexpr float kSlack = 0.5f;
    for (engine::Text* label : root.GetComponentsInChildren<engine::Text>()) {
        GenerousPainter painter;
        painter.BeginFrame(screen);
        engine::UiDrawContext context;
        context.painter = &painter;
        context.screenHeight = screen.y;
        label->Draw(context);
        for (const auto& command : painter.commands()) {
            if (command.kind != engine::RecordingPainter::Kind::Text) continue;
            const engine::Rect line = command.text.rect, box = command.text.box;
            const std::string where =
                "'" + label->gameObject()->name() + "' (\"" + command.text.text + "\")";
            if (line.xMin() < box.xMin() - kSlack || line.xMax() > box.xMax() + kSlack ||
                line.yMin() < box.yMin() - kSlack || line.yMax() > box.yMax() + kSlack)
                faults.push_back(where + " overflows its label");
            if (box.xMin() < -kSlack || box.yMin() < -kSlack || box.xMax() > screen.x + kSlack ||
                box.yMax() > screen.y + kSlack)
                faults.push_back(where + " is off the screen");
        }
    }
    return faults;
}

}  // namespace menu_test
