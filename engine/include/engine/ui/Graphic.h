#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class RectTransform;
struct Sprite;

// What a graphic needs to draw itself: the painter, the alpha of the canvas
// groups above it, and the screen height (to flip to the painter's top-left origin).
struct UiDrawContext {
    UiPainter* painter = nullptr;
    float alpha = 1.0f;
    float screenHeight = 720;
    // A world rectangle (origin bottom-left) as the painter wants it (origin top-left).
    Rect ToScreen(Rect world) const {
        return {world.x, screenHeight - world.yMax(), world.width, world.height};
    }
};

// Something drawn in a UI element's rectangle. Its drawn colour is `color` times
// the tint a control in front of it sets (the control's colour transition).
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    // Whether the pointer can hit it; pointer events then go to the nearest
    // control at or above it.
    bool raycastTarget = true;

    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    RectTransform* rectTransform() const;
    virtual void Draw(const UiDrawContext& context) = 0;
    // Screen point (origin bottom-left) inside what this graphic covers.
    virtual bool HitTest(Vector2 screenPoint) const;

    void CopyAuthored(const Component& source) override;

  protected:
    Color DrawColor(const UiDrawContext& context) const;

  private:
    Color tint_ = Color::white();
};

// A sprite, or a plain rectangle of its colour, optionally filled in part.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    void Draw(const UiDrawContext& context) override;
    void CopyAuthored(const Component& source) override;

  private:
    float fillAmount_ = 1.0f;
};

// A text label. Lines break at '\n' and, with wrapping on, at spaces (or between
// wide characters) to fit the width; overflowing lines are still drawn.
class Text : public Graphic {
  public:
    Text() { color = Color(0.19607843f, 0.19607843f, 0.19607843f, 1); }

    const std::string& text() const { return text_; }
    void SetText(std::string utf8) { text_ = std::move(utf8); }
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // The id of the language-table text this label shows, when it has one; the game's
    // translator component reads it.
    std::string textId;

    void Draw(const UiDrawContext& context) override;
    void CopyAuthored(const Component& source) override;

  private:
    std::string text_;
};

}  // namespace engine
