/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchored position. No
 * scroll offset is stored: bounds and normalized position are measured from the transforms
 * whenever they are needed. Wheel, drag and scroll bar input each become a move of the content
 * followed by Sync, which pulls the content back within its limits and then writes size and value
 * to the bars. The syncing_ flag is held while the bars are written, so their callbacks can't call
 * back into SetAxis.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
struct Bounds2 {
    Vector2 min, max;
    float size(int axis) const { return axis == 0 ? max.x - min.x : max.y - min.y; }
    float lo(int axis) const { return axis == 0 ? min.x : min.y; }
    float hi(int axis) const { return axis == 0 ? max.x : max.y; }
};

// The content's rectangle in the viewport's space.
Bounds2 ContentBounds(const RectTransform& content, const RectTransform& view) {
    Vector3 c[4];
    content.GetWorldCorners(c);
    // The box starts inverted, so the first corner replaces both ends. Taking all four corners
    // keeps the result an upright box even if the content is rotated against the viewport.
    Bounds2 b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& w : c) {
        const Vector3 p = view.transform()->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Bounds2 ViewBounds(const RectTransform& view) {
    const Rect r = view.rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}
}  // namespace

// Without an assigned viewport, the object's own rectangle serves as one.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    hbar_ = s;
    if (!s) return;
    // The listener holds a Ref instead of a bare this, and checks it on each call, because the bar
    // may outlive this component.
    Ref<ScrollRect> self(this);
    s->onValueChanged.AddListener([self](float v) {
        if (ScrollRect* r = self.get(); r && !r->syncing_) r->SetAxis(0, v);
    });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    vbar_ = s;
    if (!s) return;
    Ref<ScrollRect> self(this);
    s->onValueChanged.AddListener([self](float v) {
        if (ScrollRect* r = self.get(); r && !r->syncing_) r->SetAxis(1, v);
    });
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    const Bounds2 cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
    float n[2];
    for (int a = 0; a < 2; ++a) {
        const float hidden = cb.size(a) - vb.size(a);
        // The share of the hidden length that lies before the viewport's low edge. Content 300
        // long in a view of 100 hides 200; if it starts 50 before the view, the result is 50 / 200
        // = 0.25. With nothing hidden, the result is just 0 or 1.
        n[a] = hidden > 0 ? (vb.lo(a) - cb.lo(a)) / hidden : (vb.lo(a) > cb.lo(a) ? 1.0f : 0.0f);
    }
    return {n[0], n[1]};
}

void ScrollRect::SetAxis(int axis, float value) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    // A NaN or infinite value is ignored and the content stays where it is.
    if (!c || !v || !std::isfinite(value)) return;
    const Bounds2 cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
    const float hidden = cb.size(axis) - vb.size(axis);
    if (hidden <= 0) return;
    // The reverse of normalizedPosition: with 200 hidden, 0.25 wants the content's low edge 50
    // before the view's, and delta is the distance still missing. 0 lines up the left or bottom
    // edges, 1 the right or top ones.
    const float delta = (vb.lo(axis) - Mathf::Clamp01(value) * hidden) - cb.lo(axis);
    MoveContent(axis == 0 ? Vector2{delta, 0} : Vector2{0, delta});
    Sync();
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetAxis(0, v);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetAxis(1, v);
}

// `d` is in the viewport's space; the content's anchored position is in its parent's.
void ScrollRect::MoveContent(Vector2 d) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    // Converted as a vector, so rotation and scale count but the transforms' positions don't.
    const Vector3 world = v->transform()->TransformVector({d.x, d.y, 0});
    const Transform* parent = c->transform()->parent();
    const Vector3 local = parent ? parent->InverseTransformVector(world) : world;
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{local.x, local.y});
}

void ScrollRect::Scroll(Vector2 wheel) {
    if (!isActiveAndEnabled()) return;
    Vector2 d{wheel.x, -wheel.y};
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger wheel component drives it: a wheel of (3, 1) on a
        // vertical-only view gives d = (0, 3).
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    if (RectTransform* c = content_.get())
        c->SetAnchoredPosition(c->anchoredPosition() + d * scrollSensitivity);
    Sync();
}

void ScrollRect::Drag(Vector2 screenDelta) {
    RectTransform* c = content_.get();
    if (!isActiveAndEnabled() || !c) return;
    const Transform* parent = c->transform()->parent();
    Vector3 local{screenDelta.x, screenDelta.y, 0};
    if (parent) local = parent->InverseTransformVector(local);
    // The axis switches apply after the conversion, in the parent's space, where the anchored
    // position is kept.
    c->SetAnchoredPosition(c->anchoredPosition() +
                           Vector2{horizontal ? local.x : 0, vertical ? local.y : 0});
    Sync();
}

void ScrollRect::Sync() {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    const Bounds2 cb = ContentBounds(*c, *v), vb = ViewBounds(*v);
    Vector2 fix{};
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) continue;
        float d = 0;
        // Content that fits is pinned to the left or top. Larger content can leave a gap at one
        // end only, and d closes that gap.
        if (cb.size(a) <= vb.size(a))
            d = a == 0 ? vb.lo(a) - cb.lo(a) : vb.hi(a) - cb.hi(a);  // left / top aligned
        else if (cb.lo(a) > vb.lo(a))
            d = vb.lo(a) - cb.lo(a);
        else if (cb.hi(a) < vb.hi(a))
            d = vb.hi(a) - cb.hi(a);
        (a == 0 ? fix.x : fix.y) = d;
    }
    // The threshold keeps rounding noise from nudging the content on each call.
    if (std::fabs(fix.x) > 1e-4f || std::fabs(fix.y) > 1e-4f) MoveContent(fix);
    syncing_ = true;
    const Vector2 n = normalizedPosition();
    const Bounds2 now = ContentBounds(*c, *v);
    if (Scrollbar* h = hbar_.get()) {
        // The handle covers the visible share: a view of 100 over content of 400 gives 0.25.
        // Content without extent gives a full-length handle.
        h->SetSize(now.size(0) > 0 ? std::min(1.0f, vb.size(0) / now.size(0)) : 1.0f);
        h->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = vbar_.get()) {
        s->SetSize(now.size(1) > 0 ? std::min(1.0f, vb.size(1) / now.size(1)) : 1.0f);
        s->SetValueWithoutNotify(n.y);
    }
    syncing_ = false;
}

void ScrollRect::CopyAuthored(const Component& source) {
    // Only the settings are copied; the references to content, viewport and bars stay as they are.
    // The cast requires source to be a ScrollRect.
    const auto& s = static_cast<const ScrollRect&>(source);
    horizontal = s.horizontal;
    vertical = s.vertical;
    scrollSensitivity = s.scrollSensitivity;
}

}  // namespace engine
