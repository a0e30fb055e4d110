#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The rectangle of a UI element, beside its Transform. The parent's rectangle and
// the anchors give a reference area; the pivot is placed at the anchors' point
// (lerped by the pivot when the anchors are apart) plus anchoredPosition; the size
// is the anchors' span plus sizeDelta. The element's Transform local position is
// kept equal to that pivot point, so world positions (screen pixels, origin
// bottom-left, for elements under a screen canvas) come from the Transform, with
// its scale.
class RectTransform : public Behaviour {
  public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so the rectangle has this size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Distances of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The world-space bounds of the corners (screen pixels under a screen canvas).
    Rect worldRect() const;
    // The parent's rectangle transform (null at a root or under a plain object).
    RectTransform* parentRect() const;

    // Writes the Transform's local position from the values above, then does the
    // same for the element's descendants (their reference area may have changed).
    void ApplyLayout();

    void CopyAuthored(const Component& source) override;

    // The element's RectTransform, added when it has none.
    static RectTransform* Of(GameObject& object);

  private:
    void ApplySelf();
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{}, sizeDelta_{100, 100};
};

}  // namespace engine
