#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// The root of a screen overlay: its rectangle covers the screen and is scaled from
// a reference resolution. Root canvases draw in sortingOrder (then creation
// order); inside one, elements draw in hierarchy order, later ones on top. A
// disabled canvas draws nothing and takes no pointer.
class Canvas : public Behaviour {
  public:
    // ScaleWithScreenSize blends the width and height ratios (matchWidthOrHeight); Expand
    // takes the smaller ratio, so the whole reference rectangle fits on every screen and a
    // layout made for it never leaves the screen or crowds itself, at any aspect ratio.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 scales by the width ratio, 1 by the height ratio, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;  // for ConstantPixelSize
    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;

    // Canvas units to screen pixels, for the current screen size.
    float scaleFactor() const;
    // True when no ancestor has a canvas.
    bool isRootCanvas() const;
    // The outermost canvas above this one (itself when it is a root).
    Canvas* rootCanvas();
    // Sizes and places a root canvas's rectangle over the screen.
    void FitToScreen();

    void CopyAuthored(const Component& source) override;

    // The screen in pixels: the app sets it from the window, tests as they like.
    // 1280x720 until set (also after the static-state reset).
    static void SetScreenSize(int width, int height);
    static Vector2 screenSize();
    // Every live root canvas, in drawing order.
    static std::vector<Canvas*> RootCanvases();

  private:
    long long serial_ = 0;
};

// Fades and locks a UI subtree: alpha multiplies everything drawn below it;
// interactable false makes every control below non-interactable; blocksRaycasts
// false lets the pointer pass through.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void CopyAuthored(const Component& source) override;
};

// Clips drawing and pointer hits of its descendants to its own rectangle (the
// viewport of a scroll view).
class RectMask2D : public Behaviour {};

}  // namespace engine
