/*
 * Edits one string through typing, caret moves and focus changes, and mirrors it into a label and
 * a placeholder. The text is stored as UTF-8, while caret_ and the character limit count code
 * points, so an edit decodes, changes and encodes again. Text changes go through Set, which
 * applies the limit, clamps the caret, refreshes the labels and, if asked, raises onValueChanged.
 * ActivateInputField opens an edit and keeps the text for OnCancel; DeactivateInputField closes it
 * and raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// A limit of 0 or less means unlimited.
std::u32string Limit(std::u32string s, int limit) {
    if (limit > 0 && s.size() > static_cast<size_t>(limit)) s.resize(static_cast<size_t>(limit));
    return s;
}
}  // namespace

void InputField::SetText(const std::string& utf8) {
    Set(utf8, true);
}

void InputField::SetTextWithoutNotify(const std::string& utf8) {
    Set(utf8, false);
}

void InputField::Set(std::string value, bool notify) {
    const std::u32string cps = Limit(utf8::Decode(value), characterLimit_);
    value = utf8::Encode(cps);
    caret_ = std::min(caret_, static_cast<int>(cps.size()));
    // Unchanged text raises no event, for instance when typing is refused at the limit, but the
    // labels are still refreshed.
    if (value == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Set(text_, true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Text* t) {
    placeholder_ = t;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) t->SetText(text_);
    if (Text* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    EventSystem* es = EventSystem::current();
    // The selection moves first, while focused_ is still false. Without an event system the field
    // can be focused all the same.
    if (es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    focused_ = true;
    original_ = text_;
    caret_ = static_cast<int>(utf8::Decode(text_).size());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that ends the edit again returns at once.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Type(const std::string& typed) {
    if (!focused_) return;
    std::u32string cps = utf8::Decode(text_);
    for (char32_t c : utf8::Decode(typed)) {
        // Control characters (Return, Tab, Escape ...) arrive as keys, not as text.
        if (c < 0x20 || c == 0x7F) continue;
        // The rest of the input is dropped at the limit: with limit 5 and "abcd", typing "xyz"
        // adds just the x.
        if (characterLimit_ > 0 && cps.size() >= static_cast<size_t>(characterLimit_)) break;
        cps.insert(cps.begin() + caret_, c);
        ++caret_;
    }
    Set(utf8::Encode(cps), true);
}

void InputField::Backspace() {
    if (!focused_ || caret_ <= 0) return;
    std::u32string cps = utf8::Decode(text_);
    cps.erase(cps.begin() + (caret_ - 1));
    // Moved before Set, whose clamp alone would leave a caret in mid-text one place too far right.
    --caret_;
    Set(utf8::Encode(cps), true);
}

void InputField::DeleteForward() {
    if (!focused_) return;
    std::u32string cps = utf8::Decode(text_);
    if (caret_ >= static_cast<int>(cps.size())) return;
    cps.erase(cps.begin() + caret_);
    Set(utf8::Encode(cps), true);
}

void InputField::MoveCaret(int delta) {
    MoveCaretTo(caret_ + delta);
}

void InputField::MoveCaretTo(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(utf8::Decode(text_).size()));
}

void InputField::OnPointerClick(const PointerEventData& e) {
    if (e.button == 0) ActivateInputField();
}

void InputField::OnSubmit() {
    if (focused_)
        DeactivateInputField();
    else
        ActivateInputField();
}

bool InputField::OnCancel() {
    if (!focused_) return false;
    // Restored before the edit closes, so onEndEdit reports the restored text and follows the
    // onValueChanged for it, if the text differed.
    Set(original_, true);
    DeactivateInputField();
    return true;
}

bool InputField::OnMove(MoveDirection d) {
    if (!focused_) return false;
    if (d == MoveDirection::Left) MoveCaret(-1);
    if (d == MoveDirection::Right) MoveCaret(1);
    if (d == MoveDirection::Up) MoveCaretTo(0);
    // MoveCaretTo clamps, so a huge position means the end of the text.
    if (d == MoveDirection::Down) MoveCaretTo(1 << 30);
    return true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::CopyAuthored(const Component& source) {
    Selectable::CopyAuthored(source);
    const auto& s = static_cast<const InputField&>(source);
    // Set cuts to characterLimit_, so the limit has to be in place before the text.
    characterLimit_ = s.characterLimit_;
    Set(s.text_, false);
}

}  // namespace engine
