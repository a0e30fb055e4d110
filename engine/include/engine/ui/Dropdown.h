#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;
class Image;
class GameObject;
struct Sprite;

// A choice among options. A click or a submit shows its list: a panel under the
// root canvas, on top of everything, with one toggle per option ("Item 0",
// "Item 1", ...) and a full-screen blocker behind it that hides the list when
// clicked. Choosing an item sets the value and hides the list; cancel hides it.
class Dropdown : public Selectable {
  public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };
    UiEvent<int> onValueChanged;

    std::vector<OptionData> options;
    // Height of one item in the list, in canvas units.
    float itemHeight = 30;
    float listFontSize = 18;

    int value() const { return value_; }
    // Clamped to the options; fires onValueChanged once when it changes, and
    // shows the new option's text.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the current option's text (and image) in the caption.
    void RefreshShownValue();
    Text* captionText() const { return caption_.get(); }
    Image* captionImage() const { return captionImage_.get(); }
    void SetCaptionText(Text* t);
    void SetCaptionImage(Image* i);

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The shown list panel ("Dropdown List"), null while hidden.
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    bool OnCancel() override;
    void OnDisable() override;
    void CopyAuthored(const Component& source) override;

  private:
    void Set(int v, bool notify);
    int value_ = 0;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    Ref<GameObject> list_, blocker_;
};

}  // namespace engine
