/*
 * Assembles complete UI controls from objects, components and child elements. Each Build function
 * furnishes an existing object, and its Create counterpart makes a new element and hands it over.
 * The Build functions add components without looking for ones already there, so run one only once
 * per object. Children are placed through SetRect relative to their parent, which lets them follow
 * when a caller resizes the control. References to the parts are handed to the control after those
 * parts exist.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::UiFactory {

namespace {
const Color kBackground{1, 1, 1, 1};
const Color kDark{0.19607843f, 0.19607843f, 0.19607843f, 1};
const Color kTrack{0.8f, 0.8f, 0.8f, 1};
const Color kAccent{0.3f, 0.55f, 0.9f, 1};

// Covers the whole parent at first; callers that need margins call SetRect again on the result.
// Raycasts are turned off so that the text doesn't catch pointer events meant for the control
// behind it.
GameObject* Label(const std::string& name, Transform* parent, const std::string& text,
                  TextAnchor alignment) {
    GameObject* go = CreateText(name, parent, text);
    Stretch(*go);
    auto* t = go->GetComponent<Text>();
    t->alignment = alignment;
    t->raycastTarget = false;
    t->fontSize = 18;
    return go;
}
}  // namespace

GameObject* CreateElement(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    // Called for its effect of giving the object a RectTransform, which later code fetches with
    // GetComponent.
    RectTransform::Of(*go);
    return go;
}

// Anchors are fractions of the parent, and size is added to the span between them. With anchors 0
// and 1, a size of -20 in a parent 160 wide gives 140; with both anchors equal, size is the plain
// extent.
void SetRect(GameObject& element, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
             Vector2 position, Vector2 size) {
    RectTransform* r = RectTransform::Of(element);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
}

void Stretch(GameObject& element) {
    SetRect(element, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

GameObject* CreateCanvas(const std::string& name) {
    // The canvas is created without a parent, as the root of its own tree.
    GameObject* go = GameObject::Create(name, nullptr);
    RectTransform::Of(*go);
    go->AddComponent<Canvas>();
    return go;
}

void BuildPanel(GameObject& root) {
    GameObject* go = &root;
    RectTransform::Of(root);
    go->AddComponent<Image>()->color = Color(1, 1, 1, 0.39215687f);
}

GameObject* CreatePanel(const std::string& name, Transform* parent) {
    GameObject* go = CreateElement(name, parent);
    BuildPanel(*go);
    return go;
}

void BuildImage(GameObject& root) {
    GameObject* go = &root;
    RectTransform::Of(root);
    go->AddComponent<Image>();
}

GameObject* CreateImage(const std::string& name, Transform* parent) {
    GameObject* go = CreateElement(name, parent);
    BuildImage(*go);
    return go;
}

void BuildText(GameObject& root, const std::string& text) {
    GameObject* go = &root;
    RectTransform::Of(root);
    go->AddComponent<Text>()->SetText(text);
}

GameObject* CreateText(const std::string& name, Transform* parent, const std::string& text) {
    GameObject* go = CreateElement(name, parent);
    BuildText(*go, text);
    return go;
}

void BuildButton(GameObject& root, const std::string& label) {
    GameObject* go = &root;
    RectTransform::Of(root);
    // A default size only; a caller can replace it with SetRect once the control is built.
    RectTransform::Of(*go)->SetSizeDelta({160, 30});
    auto* image = go->AddComponent<Image>();
    image->color = kBackground;
    auto* b = go->AddComponent<Button>();
    // The background image doubles as the graphic that shows the button's state.
    b->SetTargetGraphic(image);
    Label("Text", go->transform(), label, TextAnchor::MiddleCenter);
}

GameObject* CreateButton(const std::string& name, Transform* parent, const std::string& label) {
    GameObject* go = CreateElement(name, parent);
    BuildButton(*go, label);
    return go;
}

void BuildToggle(GameObject& root, const std::string& label) {
    GameObject* go = &root;
    RectTransform::Of(root);
    RectTransform::Of(*go)->SetSizeDelta({160, 20});
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* bg = CreateImage("Background", go->transform());
    // Both anchors and the pivot sit at the middle of the left edge, so the box keeps its 20 by 20
    // size and its place when the toggle is resized.
    SetRect(*bg, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {20, 20});
    auto* bgImage = bg->GetComponent<Image>();
    bgImage->color = kBackground;
    GameObject* check = CreateImage("Checkmark", bg->transform());
    // Centred in the box as its child; 14 out of 20 leaves a rim of 3 on each side.
    SetRect(*check, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {14, 14});
    check->GetComponent<Image>()->color = kDark;
    check->GetComponent<Image>()->raycastTarget = false;
    GameObject* text = Label("Label", go->transform(), label, TextAnchor::MiddleLeft);
    // Replaces the full stretch from Label. In a toggle 160 wide the text is 132 wide and centred
    // at 94, so it runs from 28 to 160, leaving 8 between box and text.
    SetRect(*text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {14, 0}, {-28, 0});
    text->GetComponent<Text>()->color = kDark;
    // The two graphics have separate jobs: the box takes the state tint, while the checkmark is
    // enabled and disabled with the value.
    toggle->SetTargetGraphic(bgImage);
    toggle->SetGraphic(check->GetComponent<Image>());
}

GameObject* CreateToggle(const std::string& name, Transform* parent, const std::string& label) {
    GameObject* go = CreateElement(name, parent);
    BuildToggle(*go, label);
    return go;
}

void BuildSlider(GameObject& root) {
    GameObject* go = &root;
    RectTransform::Of(root);
    RectTransform::Of(*go)->SetSizeDelta({160, 20});
    auto* slider = go->AddComponent<Slider>();
    GameObject* bg = CreateImage("Background", go->transform());
    // The track takes the middle half of the height, 10 out of 20.
    SetRect(*bg, {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bg->GetComponent<Image>()->color = kTrack;
    GameObject* fillArea = CreateElement("Fill Area", go->transform());
    // At a width of 160 this area runs from 5 to 145. The fill reaches 5 beyond its anchors on
    // each side, so its end is at 10 for value 0 and at 150 for value 1, which is where the
    // handle's centre stands.
    SetRect(*fillArea, {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {-5, 0}, {-20, 0});
    GameObject* fill = CreateImage("Fill", fillArea->transform());
    // These anchors are only a start: SetFillRect below makes the slider set them along its axis.
    // The width of 10 is what extends past them.
    SetRect(*fill, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0});
    fill->GetComponent<Image>()->color = kAccent;
    GameObject* handleArea = CreateElement("Handle Slide Area", go->transform());
    // Inset by 10 at each end, half the handle's width, so the handle stays within the slider at
    // both extremes.
    SetRect(*handleArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    GameObject* handle = CreateImage("Handle", handleArea->transform());
    SetRect(*handle, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    auto* handleImage = handle->GetComponent<Image>();
    handleImage->color = kBackground;
    slider->SetTargetGraphic(handleImage);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    slider->SetHandleRect(handle->GetComponent<RectTransform>());
}

GameObject* CreateSlider(const std::string& name, Transform* parent) {
    GameObject* go = CreateElement(name, parent);
    BuildSlider(*go);
    return go;
}

void BuildScrollbar(GameObject& root, bool vertical) {
    GameObject* go = &root;
    RectTransform::Of(root);
    RectTransform::Of(*go)->SetSizeDelta(vertical ? Vector2{20, 160} : Vector2{160, 20});
    go->AddComponent<Image>()->color = kTrack;
    auto* bar = go->AddComponent<Scrollbar>();
    // Puts value 1 at the top, matching ScrollRect, where a vertical position of 1 shows the top
    // of the content.
    if (vertical) bar->SetDirection(Slider::Direction::BottomToTop);
    GameObject* area = CreateElement("Sliding Area", go->transform());
    // The area is 20 smaller than the bar and the handle 20 larger than its anchored span. A
    // handle of size 1 thus covers the bar exactly, and one of size 0 is still 20 long.
    SetRect(*area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    GameObject* handle = CreateImage("Handle", area->transform());
    SetRect(*handle, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    auto* handleImage = handle->GetComponent<Image>();
    handleImage->color = kBackground;
    bar->SetTargetGraphic(handleImage);
    bar->SetHandleRect(handle->GetComponent<RectTransform>());
}

GameObject* CreateScrollbar(const std::string& name, Transform* parent, bool vertical) {
    GameObject* go = CreateElement(name, parent);
    BuildScrollbar(*go, vertical);
    return go;
}

void BuildDropdown(GameObject& root) {
    GameObject* go = &root;
    RectTransform::Of(root);
    RectTransform::Of(*go)->SetSizeDelta({160, 30});
    auto* image = go->AddComponent<Image>();
    image->color = kBackground;
    auto* d = go->AddComponent<Dropdown>();
    d->SetTargetGraphic(image);
    GameObject* label = Label("Label", go->transform(), "", TextAnchor::MiddleLeft);
    // In a control 160 wide the caption runs from 10 to 135, ending where the arrow's box begins.
    SetRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-7.5f, -0.5f}, {-35, -13});
    label->GetComponent<Text>()->color = kDark;
    GameObject* arrow = CreateText("Arrow", go->transform(), "v");
    // Hung from the right edge with its centre 15 inside it, so at a width of 160 it covers 135 to
    // 155 and stays at that end when the control grows.
    SetRect(*arrow, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-15, 0}, {20, 20});
    arrow->GetComponent<Text>()->alignment = TextAnchor::MiddleCenter;
    arrow->GetComponent<Text>()->raycastTarget = false;
    d->SetCaptionText(label->GetComponent<Text>());
}

GameObject* CreateDropdown(const std::string& name, Transform* parent) {
    GameObject* go = CreateElement(name, parent);
    BuildDropdown(*go);
    return go;
}

void BuildInputField(GameObject& root) {
    GameObject* go = &root;
    RectTransform::Of(root);
    RectTransform::Of(*go)->SetSizeDelta({160, 30});
    auto* image = go->AddComponent<Image>();
    image->color = kBackground;
    auto* field = go->AddComponent<InputField>();
    field->SetTargetGraphic(image);
    GameObject* placeholder = Label("Placeholder", go->transform(), "", TextAnchor::MiddleLeft);
    // The same rectangle as the text below, so that typed text appears exactly where the
    // placeholder stood.
    SetRect(*placeholder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -0.5f}, {-20, -13});
    // The dark text colour at half opacity, which sets the placeholder apart from entered text.
    placeholder->GetComponent<Text>()->color = Color(0.19607843f, 0.19607843f, 0.19607843f, 0.5f);
    GameObject* text = Label("Text", go->transform(), "", TextAnchor::MiddleLeft);
    SetRect(*text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -0.5f}, {-20, -13});
    text->GetComponent<Text>()->color = kDark;
    // Keeps a long entry on one line instead of wrapping it inside the low field.
    text->GetComponent<Text>()->wrap = false;
    field->SetPlaceholder(placeholder->GetComponent<Text>());
    field->SetTextComponent(text->GetComponent<Text>());
}

GameObject* CreateInputField(const std::string& name, Transform* parent) {
    GameObject* go = CreateElement(name, parent);
    BuildInputField(*go);
    return go;
}

void BuildScrollRect(GameObject& root) {
    GameObject* go = &root;
    RectTransform::Of(root);
    RectTransform::Of(*go)->SetSizeDelta({200, 200});
    go->AddComponent<Image>()->color = Color(1, 1, 1, 0.39215687f);
    auto* scroll = go->AddComponent<ScrollRect>();
    GameObject* viewport = CreateImage("Viewport", go->transform());
    // With the pivot at the top left, the 20 comes off the right and bottom, where the two bars
    // go: a 200 by 200 control gets a 180 by 180 viewport.
    SetRect(*viewport, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-20, -20});
    // Almost clear, so that it adds hardly any colour over the panel behind it.
    viewport->GetComponent<Image>()->color = Color(1, 1, 1, 0.01f);
    viewport->AddComponent<RectMask2D>();
    GameObject* content = CreateElement("Content", viewport->transform());
    // Spans the viewport's width and hangs from its top edge. The height of 300 is a starting
    // value that hides 120 of the default viewport's 180.
    SetRect(*content, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 300});
    GameObject* h = CreateScrollbar("Scrollbar Horizontal", go->transform(), false);
    // Replaces the bar's default size. Each bar stops 20 short of the bottom right corner, so they
    // don't overlap there.
    SetRect(*h, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {-20, 20});
    GameObject* v = CreateScrollbar("Scrollbar Vertical", go->transform(), true);
    SetRect(*v, {1, 0}, {1, 1}, {1, 1}, {0, 0}, {20, -20});
    scroll->SetContent(content->GetComponent<RectTransform>());
    scroll->SetViewport(viewport->GetComponent<RectTransform>());
    // Connecting a bar only stores it and adds a listener; its handle gets the right size and
    // value at the next Sync.
    scroll->SetHorizontalScrollbar(h->GetComponent<Scrollbar>());
    scroll->SetVerticalScrollbar(v->GetComponent<Scrollbar>());
}

GameObject* CreateScrollRect(const std::string& name, Transform* parent) {
    GameObject* go = CreateElement(name, parent);
    BuildScrollRect(*go);
    return go;
}

}  // namespace engine::UiFactory
