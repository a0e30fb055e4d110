#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class RectTransform;
class Canvas;

// The colours a control tints its target graphic with, by state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
    float colorMultiplier = 1.0f;
    bool operator==(const ColorBlock&) const = default;
};

class Selectable;

// How keyboard and gamepad moves leave a control.
struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    // For Explicit: the controls each direction goes to (none stays put).
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

enum class MoveDirection { Left, Up, Right, Down };

// A pointer event as a control receives it (screen pixels, origin bottom-left).
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    int button = 0;
};

// Base of every control the pointer, the keyboard and the gamepad can work: it
// has an interactable flag, a colour transition on its target graphic, a place in
// navigation, and the selected state of the event system.
class Selectable : public Behaviour {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    Navigation navigation;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    void SetNormalColor(Color c);
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    RectTransform* rectTransform() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // Makes this the event system's selected element.
    void Select();
    // The control a move in `direction` goes to under this control's navigation
    // (null: none). Automatic navigation looks in the half-plane ahead of the
    // element's edge and scores each candidate's centre by cos(angle) / distance,
    // which prefers near controls straight ahead; the best score wins.
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    // The best candidate for a world-space direction (see above).
    Selectable* FindSelectable(Vector2 direction);

    // Event hooks the event system calls. Controls extend them.
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown(const PointerEventData& e);
    virtual void OnPointerUp(const PointerEventData& e);
    virtual void OnPointerClick(const PointerEventData&) {}
    // While the pointer is held after going down on this control. Return false to
    // let a scroll view drag instead.
    virtual bool OnDrag(const PointerEventData&) { return false; }
    virtual void OnSelect();
    virtual void OnDeselect();
    virtual void OnSubmit() {}
    // Return true when the cancel was used (closing a list, abandoning an edit).
    virtual bool OnCancel() { return false; }
    // Return true when the move was used inside the control (a slider's value).
    virtual bool OnMove(MoveDirection direction);
    // While an input field is being typed into, text keys go to it.
    virtual bool capturesKeyboard() const { return false; }
    // Excluded from "first navigable control" searches (scroll bars).
    virtual bool isScrollbar() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void CopyAuthored(const Component& source) override;

    // Every enabled control on an active object, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

  protected:
    // Re-applies the colour of the current state to the target graphic.
    void UpdateVisuals();

  private:
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    friend class EventSystem;
};

}  // namespace engine
