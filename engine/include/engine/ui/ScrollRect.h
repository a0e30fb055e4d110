#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

class RectTransform;
class Scrollbar;

// A scroll view: its content (a child of the viewport, which clips it with a
// RectMask2D) moves by dragging, by the wheel and by its scroll bars, and stays
// inside the viewport's edges.
class ScrollRect : public Behaviour {
  public:
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 20.0f;  // canvas units per wheel notch

    RectTransform* content() const { return content_.get(); }
    RectTransform* viewport() const;
    Scrollbar* horizontalScrollbar() const { return hbar_.get(); }
    Scrollbar* verticalScrollbar() const { return vbar_.get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    void SetViewport(RectTransform* r) { viewport_ = r; }
    void SetHorizontalScrollbar(Scrollbar* s);
    void SetVerticalScrollbar(Scrollbar* s);

    // 0..1 on each axis: (0, 0) shows the content's lower-left, (0, 1) its top-left.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    // Pointer input, from the event system.
    void Scroll(Vector2 wheelDelta);
    void Drag(Vector2 screenDelta);
    // Keeps the content inside the viewport and the bars in step (the UI system
    // calls it every frame, after the game's changes).
    void Sync();

    void CopyAuthored(const Component& source) override;

  private:
    void MoveContent(Vector2 canvasDelta);
    void SetAxis(int axis, float value);
    Ref<RectTransform> content_, viewport_;
    Ref<Scrollbar> hbar_, vbar_;
    bool syncing_ = false;
};

}  // namespace engine
