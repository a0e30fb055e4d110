#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class Graphic;
class ScrollRect;
struct UiInput;

// Routes pointer, keyboard and gamepad input to the UI and keeps the selected
// element. Owned by the UI system; `current()` is the running one.
//
// Pointer: the topmost graphic under the pointer that is a raycast target (in
// drawing order, skipping disabled canvases, canvas groups that do not block and
// points outside RectMask2D clips) is hit, and events go to the nearest control at
// or above it. A control that is not interactable still takes the hit, so it does
// not pass clicks to what lies behind it; it just ignores them. Pressing selects
// the control (or clears the selection when nothing selectable is pressed); a
// release over the pressed control clicks it. Moving more than dragThreshold while
// held drags the nearest scroll view instead, and the press no longer clicks.
// Keys: moves go to the selected control first (a slider takes left/right), then
// to the control automatic or explicit navigation finds; submit and cancel go to
// the selected control; a cancel no control uses fires onCancel.
class EventSystem {
  public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Null when no UI system runs.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    // A text field has the keyboard: the selected control captures it now, or did when this
    // frame's keys were handed out (Return and Escape end the editing in that frame). The
    // game's own key shortcuts stay quiet then, so typed letters only type.
    bool typing() const;
    // The control under the pointer (null when none).
    Selectable* hovered() const { return hovered_.get(); }
    float dragThreshold = 10.0f;
    UiEvent<> onCancel;

    // One frame of input.
    void Process(const UiInput& input);

    // The topmost raycast-target graphic at a screen point (origin bottom-left).
    Graphic* RaycastTopmost(Vector2 screenPoint) const;
    // The control that would get a click there.
    Selectable* SelectableAt(Vector2 screenPoint) const;

    // Clicks the centre of `element` at once: press and release there, as the
    // player would. False (and `why` says it) when the element is inactive, off
    // screen, or covered so the click reached something else.
    bool ClickElement(GameObject& element, std::string* why = nullptr);
    // Selects an input field, types the text into it and leaves it focused.
    bool TypeInto(GameObject& element, std::string_view utf8, std::string* why = nullptr);

  private:
    void PointerFrame(const UiInput& input);
    void KeyFrame(const UiInput& input);
    void SetHovered(Selectable* s);
    // Held, not Ref: a control destroyed this frame is still deselected and released until it
    // is freed.
    detail::Held<GameObject> selected_;
    detail::Held<Selectable> hovered_;
    detail::Held<Selectable> pressed_;
    detail::Held<ScrollRect> dragging_;
    detail::Held<GameObject> pressHit_;
    Vector2 pressPosition_{}, lastPointer_{};
    bool eligibleForClick_ = false;
    bool selecting_ = false;
    bool typedThisFrame_ = false;
};

}  // namespace engine
