#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;

// Where a text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One picture to draw. Rectangles handed to a painter are screen pixels with the
// origin at the top-left corner and y going down (the way the screen is drawn).
struct ImageDraw {
    const Sprite* sprite = nullptr;  // null: a plain rectangle of `color`
    Rect rect;
    // The part of the sprite's region to show, 0..1 within it (origin bottom-left);
    // horizontal and vertical fills arrive already cut to rect and uv.
    Rect uv{0, 0, 1, 1};
    Color color = Color::white();
    // Radial fill: the share of a full turn shown, from `radialOrigin` (0 bottom,
    // 1 right, 2 top, 3 left) going clockwise or not. 1 draws the whole picture.
    float radialAmount = 1.0f;
    int radialOrigin = 0;
    bool radialClockwise = true;
};

// One line of text, already broken and placed by the UI: `rect` is the line's box
// (its top-left is where the text starts), `box` and `alignment` the text's whole
// rectangle and alignment, for painters that lay text out themselves.
struct TextDraw {
    std::string text;  // UTF-8
    Rect rect;
    Rect box;
    float fontSize = 14;
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Everything the UI draws goes through this, so it runs without a window and the
// GL build draws it through the overlay's renderer.
class UiPainter {
  public:
    virtual ~UiPainter() = default;
    // Around each frame's drawing; the screen size is in pixels.
    virtual void BeginFrame(Vector2 /*screenSize*/) {}
    virtual void EndFrame() {}
    virtual void FillRect(Rect rect, Color color) = 0;
    virtual void DrawImage(const ImageDraw& image) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    // Clip rectangles nest: the new one is intersected with the current one.
    virtual void PushClipRect(Rect rect) = 0;
    virtual void PopClipRect() = 0;
    // Width and height of one line of `text` at `fontSize` pixels.
    virtual Vector2 MeasureText(std::string_view text, float fontSize) = 0;
    // The height of one line at `fontSize` (line pitch).
    virtual float LineHeight(float fontSize) { return fontSize * 1.2f; }
};

// A painter that draws nothing and records every primitive of the last frame in
// order, so tests can read what the player would see. Its text metrics are fixed:
// each code point is half the font size wide, wide (CJK) ones the full size.
class RecordingPainter : public UiPainter {
  public:
    enum class Kind { Fill, Image, Text, PushClip, PopClip };
    struct Command {
        Kind kind;
        Rect rect;  // fill, image or line rectangle; the clip for PushClip
        Rect clip;  // the clip in force when it was drawn (whole screen when none)
        Color color;
        ImageDraw image;  // for Image
        TextDraw text;    // for Text
    };

    void FillRect(Rect rect, Color color) override;
    void DrawImage(const ImageDraw& image) override;
    void DrawText(const TextDraw& text) override;
    void PushClipRect(Rect rect) override;
    void PopClipRect() override;
    Vector2 MeasureText(std::string_view text, float fontSize) override;

    // Forgets the previous frame.
    void BeginFrame(Vector2 screenSize) override;
    const std::vector<Command>& commands() const { return commands_; }
    // Every text line drawn, in order.
    std::vector<std::string> texts() const;
    // The first text line containing `fragment` (null when none), e.g. to check its colour.
    const Command* FindText(std::string_view fragment) const;

  private:
    Rect CurrentClip() const;
    Vector2 screen_{1280, 720};
    std::vector<Rect> clips_;
    std::vector<Command> commands_;
};

}  // namespace engine
