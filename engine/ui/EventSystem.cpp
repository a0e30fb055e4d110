#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiInput.h"

namespace engine {

namespace {
// The event system of the engine running on this thread.
thread_local EventSystem* running = nullptr;

Graphic* HitNode(const Transform& t, Vector2 p) {
    const GameObject& go = *t.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    if (auto* c = go.GetComponent<Canvas>(); c && !c->enabled()) return nullptr;
    if (auto* g = go.GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return nullptr;
    if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* r = go.GetComponent<RectTransform>(); r && !r->worldRect().Contains(p))
            return nullptr;
    const auto& kids = t.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Graphic* hit = HitNode(**it, p)) return hit;
    const auto graphics = go.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && (*it)->raycastTarget && (*it)->HitTest(p)) return *it;
    return nullptr;
}

template <class T>
T* NearestUp(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (T* c : t->gameObject()->GetComponents<T>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

PointerEventData Event(Vector2 p, Vector2 press, Vector2 delta) {
    PointerEventData e;
    e.position = p;
    e.pressPosition = press;
    e.delta = delta;
    return e;
}
}  // namespace

EventSystem::EventSystem() {
    running = this;
}

EventSystem::~EventSystem() {
    if (running == this) running = nullptr;
}

EventSystem* EventSystem::current() {
    return running;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting_) {
        Log::Warning("UI: selection changed while a selection change was running; ignored");
        return;
    }
    if (object == selected_.get()) return;
    selecting_ = true;
    if (GameObject* old = selected_.get())
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    selected_ = object;
    if (object)
        for (Selectable* s : object->GetComponents<Selectable>()) s->OnSelect();
    selecting_ = false;
}

Graphic* EventSystem::RaycastTopmost(Vector2 p) const {
    const std::vector<Canvas*> canvases = Canvas::RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->isActiveAndEnabled())
            if (Graphic* g = HitNode(*(*it)->transform(), p)) return g;
    return nullptr;
}

Selectable* EventSystem::SelectableAt(Vector2 p) const {
    Graphic* g = RaycastTopmost(p);
    return g ? NearestUp<Selectable>(g->gameObject()) : nullptr;
}

void EventSystem::SetHovered(Selectable* s) {
    Selectable* old = hovered_.get();
    if (old == s) return;
    hovered_ = s;
    if (old && old->alive()) old->OnPointerExit();
    if (s) s->OnPointerEnter();
}

void EventSystem::Process(const UiInput& input) {
    PointerFrame(input);
    KeyFrame(input);
}

void EventSystem::PointerFrame(const UiInput& in) {
    if (!in.pointerPresent) {
        SetHovered(nullptr);
        if (Selectable* s = pressed_.get()) s->OnPointerUp(Event(lastPointer_, pressPosition_, {}));
        pressed_.reset();
        dragging_.reset();
        return;
    }
    const Vector2 p = in.pointerPosition;
    Graphic* hit = RaycastTopmost(p);
    GameObject* hitObject = hit ? hit->gameObject() : nullptr;
    Selectable* over = NearestUp<Selectable>(hitObject);
    SetHovered(over);

    if (in.buttonPressed[UiInput::kLeft]) {
        pressPosition_ = p;
        pressHit_ = hitObject;
        eligibleForClick_ = true;
        dragging_.reset();
        // Pressing anything but the selected control drops the selection; a
        // control that can take it selects itself in OnPointerDown.
        if (!over || over->gameObject() != selected_.get()) SetSelectedGameObject(nullptr);
        pressed_ = over;
        if (over) over->OnPointerDown(Event(p, p, {}));
    } else if (in.buttonDown[UiInput::kLeft] && pressHit_) {
        const Vector2 delta = p - lastPointer_;
        Selectable* pressed = pressed_.get();
        if (pressed && pressed->OnDrag(Event(p, pressPosition_, delta))) {
            // The control drags itself (a slider).
        } else if (ScrollRect* sr = dragging_.get()) {
            sr->Drag(delta);
        } else if ((p - pressPosition_).magnitude() >= dragThreshold) {
            if (ScrollRect* target = NearestUp<ScrollRect>(pressHit_.get())) {
                dragging_ = target;
                if (pressed) pressed->OnPointerUp(Event(p, pressPosition_, delta));
                pressed_.reset();
                eligibleForClick_ = false;
                target->Drag(p - pressPosition_);
            }
        }
    }
    if (in.buttonReleased[UiInput::kLeft]) {
        if (Selectable* pressed = pressed_.get()) {
            const PointerEventData e = Event(p, pressPosition_, {});
            pressed->OnPointerUp(e);
            if (eligibleForClick_ && over == pressed) pressed->OnPointerClick(e);
        }
        pressed_.reset();
        dragging_.reset();
        pressHit_.reset();
    }
    if ((in.scrollDelta.x != 0 || in.scrollDelta.y != 0) && hitObject)
        if (ScrollRect* sr = NearestUp<ScrollRect>(hitObject)) sr->Scroll(in.scrollDelta);
    lastPointer_ = p;
}

namespace {
Selectable* SelectedControl(GameObject* go) {
    if (!go) return nullptr;
    for (Selectable* s : go->GetComponents<Selectable>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}
}  // namespace

bool EventSystem::typing() const {
    if (typedThisFrame_) return true;
    const Selectable* s = SelectedControl(selected_.get());
    return s && s->capturesKeyboard();
}

void EventSystem::KeyFrame(const UiInput& in) {
    auto selectedControl = [this]() { return SelectedControl(selected_.get()); };
    typedThisFrame_ = false;
    if (Selectable* s = selectedControl(); s && s->capturesKeyboard()) {
        typedThisFrame_ = true;
        if (auto* field = dynamic_cast<InputField*>(s)) {
            if (!in.text.empty()) field->Type(in.text);
            if (in.backspace) field->Backspace();
            if (in.deleteForward) field->DeleteForward();
            if (in.home) field->MoveCaretTo(0);
            if (in.end) field->MoveCaretTo(1 << 30);
        }
    }
    const std::pair<bool, MoveDirection> moves[] = {{in.left, MoveDirection::Left},
                                                    {in.right, MoveDirection::Right},
                                                    {in.up, MoveDirection::Up},
                                                    {in.down, MoveDirection::Down}};
    for (auto [pressed, dir] : moves) {
        if (!pressed) continue;
        Selectable* s = selectedControl();
        if (!s || s->OnMove(dir)) continue;
        Selectable* next = nullptr;
        switch (dir) {
            case MoveDirection::Left:
                next = s->FindSelectableOnLeft();
                break;
            case MoveDirection::Right:
                next = s->FindSelectableOnRight();
                break;
            case MoveDirection::Up:
                next = s->FindSelectableOnUp();
                break;
            case MoveDirection::Down:
                next = s->FindSelectableOnDown();
                break;
        }
        if (next) SetSelectedGameObject(next->gameObject());
    }
    if (in.submit)
        if (Selectable* s = selectedControl()) s->OnSubmit();
    if (in.cancel) {
        Selectable* s = selectedControl();
        if (!s || !s->OnCancel()) onCancel.Invoke();
    }
}

namespace {
bool IsUnder(const GameObject* go, const GameObject& root) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == &root) return true;
    return false;
}
}  // namespace

bool EventSystem::ClickElement(GameObject& element, std::string* why) {
    auto fail = [&](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    if (!element.activeInHierarchy()) return fail("is not active");
    RectTransform* r = element.GetComponent<RectTransform>();
    if (!r) return fail("is not a UI element");
    const Vector2 at = r->worldRect().center();
    const Vector2 screen = Canvas::screenSize();
    if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) return fail("is off screen");
    Graphic* hit = RaycastTopmost(at);
    UiInput press;
    press.pointerPresent = true;
    press.pointerPosition = at;
    press.buttonDown[UiInput::kLeft] = press.buttonPressed[UiInput::kLeft] = true;
    Process(press);
    UiInput release;
    release.pointerPresent = true;
    release.pointerPosition = at;
    release.buttonReleased[UiInput::kLeft] = true;
    Process(release);
    if (!hit) return fail("has nothing the pointer can hit at its centre");
    if (!IsUnder(hit->gameObject(), element))
        return fail("is covered by '" + hit->gameObject()->name() + "'");
    if (Selectable* s = NearestUp<Selectable>(hit->gameObject()); s && !s->IsInteractable())
        return fail("is not interactable");
    return true;
}

bool EventSystem::TypeInto(GameObject& element, std::string_view utf8, std::string* why) {
    auto fail = [&](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    auto* field = element.GetComponent<InputField>();
    if (!field) return fail("has no input field");
    if (!field->isActiveAndEnabled()) return fail("is not active");
    if (!field->IsInteractable()) return fail("is not interactable");
    SetSelectedGameObject(&element);
    field->ActivateInputField();
    field->Type(std::string(utf8));
    return true;
}

}  // namespace engine
