/*
 * Keeps the list of enabled interactive elements of a run, tints each one's graphic to match its
 * state, and finds the neighbour that lies in a given direction. Pointer and selection callbacks
 * only set flags; currentSelectionState reduces these to one state and UpdateVisuals turns that
 * into a tint, so code that changes a flag or colour has to call UpdateVisuals afterwards.
 * OnEnable and OnDisable maintain the list that FindSelectable scans. Select merely asks the
 * EventSystem for the selection, while selected_ changes in OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The selectables of a run.
struct SelectableList {
    std::vector<Selectable*> list;
};
// The list holds plain pointers without ownership, so an element must leave it in OnDisable before
// it is destroyed.
std::vector<Selectable*>& List() {
    return Engine::Current().RunState<SelectableList>().list;
}

// An element with no canvas above it counts as enabled.
bool CanvasEnabled(const Component& c) {
    Canvas* canvas = c.GetComponentInParent<Canvas>();
    return !canvas || canvas->enabled();
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() {
    return List();
}

void Selectable::OnEnable() {
    List().push_back(this);
    UpdateVisuals();
}

void Selectable::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // Cleared so that an element disabled under the pointer doesn't come back highlighted or
    // pressed when it is enabled again.
    pointerInside_ = pointerDown_ = false;
    EventSystem* es = EventSystem::current();
    // The selection is given up only when the object is no longer alive; disabling a live one
    // leaves it selected.
    if (es && es->currentSelectedGameObject() == gameObject() && !gameObject()->alive())
        es->SetSelectedGameObject(nullptr);
    UpdateVisuals();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Ends a press in progress, so the element doesn't look pressed once it is interactable again.
    if (!value) pointerDown_ = false;
    UpdateVisuals();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // Walks from the element itself up to the root. One CanvasGroup that isn't interactable blocks
    // everything below it, and a nested group can't lift that.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateVisuals();
}

void Selectable::SetNormalColor(Color c) {
    colors_.normalColor = c;
    UpdateVisuals();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The graphic being let go returns to white, or it would keep the last state's tint.
    if (Graphic* old = targetGraphic_.get(); old && old != g) old->SetTint(Color::white());
    targetGraphic_ = g;
    UpdateVisuals();
}

RectTransform* Selectable::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: a disabled element shows Disabled even while held, a
    // press beats selection, and hovering counts only when nothing else applies.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals() {
    Graphic* g = targetGraphic_.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors_.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    g->SetTint(c * colors_.colorMultiplier);
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter() {
    // Recorded even when the element isn't interactable, so the hover is already known when it
    // becomes so.
    pointerInside_ = true;
    UpdateVisuals();
}

void Selectable::OnPointerExit() {
    pointerInside_ = false;
    UpdateVisuals();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    // With navigation mode None, a press still shows but doesn't take the selection.
    if (navigation.mode != Navigation::Mode::None) Select();
    UpdateVisuals();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    UpdateVisuals();
}

void Selectable::OnSelect() {
    selected_ = true;
    UpdateVisuals();
}

void Selectable::OnDeselect() {
    selected_ = false;
    UpdateVisuals();
}

// False means the move wasn't used here; Slider overrides this to change its value.
bool Selectable::OnMove(MoveDirection) {
    return false;
}

Selectable* Selectable::FindSelectable(Vector2 direction) {
    const float len = direction.magnitude();
    if (len <= 0) return nullptr;
    const Vector2 dir = direction / len;
    const RectTransform* me = rectTransform();
    Vector2 from{transform()->position().x, transform()->position().y};
    if (me) {
        // The point on the element's edge in that direction.
        const Rect r = me->worldRect();
        // Dividing by the larger component stretches the direction until it meets the rectangle's
        // edge. For (0.6, 0.8), d is (0.75, 1), so on a 100 by 40 element the search starts 37.5
        // right of and 20 above the centre.
        const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
        const Vector2 d = dir / m;
        from = r.center() + Vector2{r.width * d.x * 0.5f, r.height * d.y * 0.5f};
    }
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : List()) {
        // Mode None also hides an element from the searches of others, not just from its own.
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None ||
            !s->isActiveAndEnabled() || !CanvasEnabled(*s))
            continue;
        const RectTransform* r = s->rectTransform();
        const Vector2 centre =
            r ? r->worldRect().center()
              : Vector2{s->transform()->position().x, s->transform()->position().y};
        const Vector2 v = centre - from;
        const float dot = Vector2::Dot(dir, v);
        // Drops candidates beside or behind the start point, and also a zero v, which would make
        // the division below fail.
        if (dot <= 0) continue;
        // Equals the cosine of the angle divided by the distance, so near and straight ahead both
        // count. A centre 100 away dead ahead scores 0.01, the same as one 50 away at 60 degrees.
        // On a tie the earlier list entry stays.
        const float score = dot / v.sqrMagnitude();
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

namespace {
Vector2 WorldDirection(const Transform* t, Vector3 local) {
    // The direction turns with the element, so left on a rotated element means its own left side.
    const Vector3 w = t->rotation() * local;
    return {w.x, w.y};
}
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() {
    using M = Navigation::Mode;
    // An explicit link is returned as it is, without the checks that FindSelectable makes on its
    // candidates. Modes that don't cover this axis give null.
    if (navigation.mode == M::Explicit) return navigation.selectOnLeft.get();
    if (navigation.mode == M::Horizontal || navigation.mode == M::Automatic)
        return FindSelectable(WorldDirection(transform(), Vector3::left()));
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return navigation.selectOnRight.get();
    if (navigation.mode == M::Horizontal || navigation.mode == M::Automatic)
        return FindSelectable(WorldDirection(transform(), Vector3::right()));
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return navigation.selectOnUp.get();
    if (navigation.mode == M::Vertical || navigation.mode == M::Automatic)
        return FindSelectable(WorldDirection(transform(), Vector3::up()));
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return navigation.selectOnDown.get();
    if (navigation.mode == M::Vertical || navigation.mode == M::Automatic)
        return FindSelectable(WorldDirection(transform(), Vector3::down()));
    return nullptr;
}

void Selectable::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const Selectable&>(source);
    transition = s.transition;
    // Only the mode is copied; the explicit links and the target graphic of this element stay
    // untouched.
    navigation.mode = s.navigation.mode;
    colors_ = s.colors_;
    interactable_ = s.interactable_;
    UpdateVisuals();
}

}  // namespace engine
