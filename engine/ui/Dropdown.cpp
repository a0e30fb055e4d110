#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

namespace engine {

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    v = std::clamp(v, 0, std::max(0, last));
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* t = caption_.get()) t->SetText(has ? options[static_cast<size_t>(value_)].text : "");
    if (Image* i = captionImage_.get()) {
        i->sprite = has ? options[static_cast<size_t>(value_)].image : nullptr;
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::SetCaptionText(Text* t) {
    caption_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

bool Dropdown::IsExpanded() const {
    return list_.get() != nullptr;
}

void Dropdown::Show() {
    if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas) return;
    canvas = canvas->rootCanvas();
    Transform* root = canvas->transform();
    RectTransform* self = rectTransform();
    if (!self) return;

    // A full-screen catcher behind the list: a click beside the list closes it.
    GameObject* blocker = UiFactory::CreateElement("Blocker", root);
    UiFactory::Stretch(*blocker);
    auto* shade = blocker->AddComponent<Image>();
    shade->color = Color::clear();
    auto* catcher = blocker->AddComponent<Button>();
    catcher->transition = Transition::None;
    catcher->navigation.mode = Navigation::Mode::None;
    Ref<Dropdown> me(this);
    catcher->onClick.AddListener([me] {
        if (Dropdown* d = me.get()) d->Hide();
    });
    blocker_ = blocker;

    // The list opens below the dropdown, or above it when there is no room below.
    Vector3 corners[4];
    self->GetWorldCorners(corners);
    const Vector3 bottomLeft = root->InverseTransformPoint(corners[0]);
    const Vector3 topLeft = root->InverseTransformPoint(corners[1]);
    const float width = self->size().x;
    const float height = itemHeight * static_cast<float>(options.size());
    const Rect canvasRect = canvas->GetComponent<RectTransform>()->rect();
    const bool below =
        bottomLeft.y - height >= canvasRect.yMin() || topLeft.y + height > canvasRect.yMax();

    GameObject* list = UiFactory::CreatePanel("Dropdown List", root);
    UiFactory::SetRect(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1},
                       {bottomLeft.x, below ? bottomLeft.y : topLeft.y + height}, {width, height});
    list->GetComponent<Image>()->color = Color::white();
    list_ = list;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = UiFactory::CreateToggle("Item " + std::to_string(i), list->transform(),
                                                   options[i].text);
        UiFactory::SetRect(*item, {0, 1}, {1, 1}, {0.5f, 1},
                           {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight});
        if (auto* label = item->transform()->Find("Label"))
            label->gameObject()->GetComponent<Text>()->fontSize = listFontSize;
        auto* toggle = item->GetComponent<Toggle>();
        // The whole row takes the pointer and shows the highlight.
        auto* row = item->AddComponent<Image>();
        toggle->SetTargetGraphic(row);
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        const int index = static_cast<int>(i);
        toggle->onValueChanged.AddListener([me, index](bool) {
            if (Dropdown* d = me.get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
    }
    if (EventSystem* es = EventSystem::current())
        if (Transform* current = list->transform()->GetChild(value_))
            es->SetSelectedGameObject(current->gameObject());
}

void Dropdown::Hide() {
    const bool was = IsExpanded();
    for (Ref<GameObject>* r : {&list_, &blocker_})
        if (GameObject* go = r->get()) {
            go->SetActive(false);
            Destroy(go);
            r->reset();
        }
    if (!was || !isActiveAndEnabled()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Dropdown::OnPointerClick(const PointerEventData& e) {
    if (e.button == 0) Show();
}

void Dropdown::OnSubmit() {
    Show();
}

bool Dropdown::OnCancel() {
    if (!IsExpanded()) return false;
    Hide();
    return true;
}

void Dropdown::OnDisable() {
    for (Ref<GameObject>* r : {&list_, &blocker_})
        if (GameObject* go = r->get()) {
            go->SetActive(false);
            Destroy(go);
            r->reset();
        }
    Selectable::OnDisable();
}

void Dropdown::CopyAuthored(const Component& source) {
    Selectable::CopyAuthored(source);
    const auto& s = static_cast<const Dropdown&>(source);
    options = s.options;
    itemHeight = s.itemHeight;
    listFontSize = s.listFontSize;
    value_ = s.value_;
    RefreshShownValue();
}

}  // namespace engine
