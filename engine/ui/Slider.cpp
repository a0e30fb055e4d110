/*
 * Holds a value between two limits and shows it through the anchors of a fill and a handle; a
 * scroll bar is the same control with a handle of variable length. Pointer and move input ends in
 * Set, which clamps, rounds, stores and, if asked, notifies. UpdateRects turns the stored value
 * into anchors and has to run after a change to value, limits, direction, size or rectangles.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float v) {
    min_ = v;
    // Runs the current value through the new limit, which may notify: with a maximum of 10,
    // raising the minimum to 5 turns a value of 2 into 5.
    Set(value_, true);
    UpdateRects();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateRects();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateRects();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateRects();
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the position is 0.
    return max_ == min_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(min_ + (max_ - min_) * Mathf::Clamp01(v));
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The limits may be given in descending order, but the clamp needs them sorted.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    // An unchanged value notifies nobody, yet the rectangles are still placed because the limits
    // may have moved.
    if (v == value_) {
        UpdateRects();
        return;
    }
    value_ = v;
    UpdateRects();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateRects();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateRects();
}

// The fill spans from the start to the value; the handle sits at the value (a
// scroll bar's handle spans its size around the value).
void Slider::UpdateRects() {
    const int axis = horizontal() ? 0 : 1;
    float t = normalizedValue();
    // From here t is measured from the left or bottom. A reversed slider at 0.3 has t = 0.7, and
    // its fill runs from 0.7 to 1.
    if (reversed()) t = 1 - t;
    auto setAxis = [axis](Vector2 v, float x) {
        if (axis == 0)
            v.x = x;
        else
            v.y = x;
        return v;
    };
    if (RectTransform* f = fill_.get()) {
        Vector2 mn = setAxis(f->anchorMin(), reversed() ? t : 0);
        Vector2 mx = setAxis(f->anchorMax(), reversed() ? 1 : t);
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handle_.get()) {
        float lo = t, hi = t;
        if (auto* bar = dynamic_cast<Scrollbar*>(this)) {
            const float s = bar->size_;
            // A handle of length s travels over the remaining 1 - s, so it stays inside the track:
            // s = 0.25 at t = 0.5 spans 0.375 to 0.625.
            lo = (1 - s) * t;
            hi = lo + s;
        }
        h->SetAnchors(setAxis(h->anchorMin(), lo), setAxis(h->anchorMax(), hi));
    }
}

void Slider::SetFromPointer(Vector2 p) {
    // The track is the handle's parent area (else the fill's, else the slider).
    RectTransform* track = nullptr;
    if (RectTransform* h = handle_.get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fill_.get()) track = f->parentRect();
    if (!track) track = gameObject()->GetComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->worldRect();
    float t = horizontal() ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                           : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base handles the press for each button, but only button 0 moves the value.
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || e.button != 0) return;
    SetFromPointer(e.position);
}

bool Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable() || e.button != 0) return false;
    SetFromPointer(e.position);
    return true;
}

bool Slider::OnMove(MoveDirection d) {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    const bool alongAxis = horizontal() ? (d == MoveDirection::Left || d == MoveDirection::Right)
                                        : (d == MoveDirection::Up || d == MoveDirection::Down);
    if (!alongAxis || navigation.mode == Navigation::Mode::Explicit) return false;
    const float step = wholeNumbers_ ? 1.0f : (max_ - min_) * 0.1f;
    float sign = (d == MoveDirection::Right || d == MoveDirection::Up) ? 1.0f : -1.0f;
    // Flipped so that the handle still moves the way that was pressed.
    if (reversed()) sign = -sign;
    SetValue(value_ + sign * step);
    return true;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateRects();
}

void Slider::CopyAuthored(const Component& source) {
    Selectable::CopyAuthored(source);
    const auto& s = static_cast<const Slider&>(source);
    // Written directly instead of through Set, so copying doesn't notify listeners.
    min_ = s.min_;
    max_ = s.max_;
    wholeNumbers_ = s.wholeNumbers_;
    direction_ = s.direction_;
    value_ = s.value_;
    UpdateRects();
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateRects();
}

void Scrollbar::CopyAuthored(const Component& source) {
    Slider::CopyAuthored(source);
    size_ = static_cast<const Scrollbar&>(source).size_;
    UpdateRects();
}

}  // namespace engine
