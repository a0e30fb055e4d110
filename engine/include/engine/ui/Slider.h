#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by dragging, clicking the track or
// moving left/right (up/down for vertical sliders) with keys; the fill and handle
// rectangles follow it.
class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    Direction direction() const { return direction_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetDirection(Direction d);
    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); fires onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    RectTransform* fillRect() const { return fill_.get(); }
    RectTransform* handleRect() const { return handle_.get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(const PointerEventData& e) override;
    bool OnDrag(const PointerEventData& e) override;
    bool OnMove(MoveDirection direction) override;
    void OnEnable() override;
    void CopyAuthored(const Component& source) override;

  protected:
    void Set(float v, bool notify);
    void UpdateRects();
    void SetFromPointer(Vector2 screenPoint);
    bool horizontal() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_, handle_;
};

// The bar beside a scroll view: value 0..1 is the scroll position, size the share
// of the content in view. It is not a navigation target of its own.
class Scrollbar : public Slider {
  public:
    Scrollbar() { SetDirection(Direction::LeftToRight); }
    float size() const { return size_; }
    void SetSize(float s);
    bool isScrollbar() const override { return true; }
    void CopyAuthored(const Component& source) override;

  private:
    float size_ = 0.2f;
    friend class Slider;
};

}  // namespace engine
