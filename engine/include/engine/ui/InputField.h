#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// One line of editable text. Clicking it or submitting on it starts editing;
// typed UTF-8 text (any script) goes in at the caret, backspace removes the code
// point before it, left/right move it; Return ends editing, Escape ends it and
// restores the text it had when editing began; leaving it (selecting something
// else) ends it too. Each change fires onValueChanged; each end fires onEndEdit.
class InputField : public Selectable {
  public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; fires onValueChanged when it changes.
    void SetText(const std::string& utf8);
    void SetTextWithoutNotify(const std::string& utf8);
    // Most code points the text may hold; 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool isFocused() const { return focused_; }
    // Caret position in code points.
    int caretPosition() const { return caret_; }

    Text* textComponent() const { return textComponent_.get(); }
    Text* placeholder() const { return placeholder_.get(); }
    void SetTextComponent(Text* t);
    void SetPlaceholder(Text* t);

    void ActivateInputField();
    void DeactivateInputField();
    // Typing, as the event system delivers it while focused.
    void Type(const std::string& utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int delta);
    void MoveCaretTo(int position);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    bool OnCancel() override;
    bool OnMove(MoveDirection direction) override;
    void OnDeselect() override;
    void OnDisable() override;
    bool capturesKeyboard() const override { return focused_; }
    void CopyAuthored(const Component& source) override;

  private:
    void Set(std::string value, bool notify);
    void UpdateLabel();
    std::string text_;
    std::string original_;
    int characterLimit_ = 0;
    int caret_ = 0;
    bool focused_ = false;
    Ref<Text> textComponent_, placeholder_;
};

}  // namespace engine
