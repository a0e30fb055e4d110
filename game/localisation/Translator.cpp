/*
 * Keeps a UI label in step with the current language by looking its text up again on enabling and
 * on each language change.
 */
#include "localisation/Translator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "localisation/Language.h"

namespace zarnoth {

void Translator::OnEnable() {
    // The handler captures a bare `this`, so the subscription must not outlive the component;
    // OnDisable drops it.
    languageUpdated =
        EventManager::Listen(&EventManager::languageUpdated, [this] { DoTranslate(); });
    DoTranslate();
}

void Translator::OnDisable() {
    languageUpdated.Reset();
}

void Translator::DoTranslate() {
    if (translationID.empty()) return;
    const std::string* text = Language::GetText(translationID);
    if (!text) return;
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) label = GetComponentInChildren<engine::Text>(true);
    if (!label) return;
    // A price of 0 still counts as a price and is shown; a negative one gives the plain text.
    label->SetText(priceSP < 0 ? *text
                               : Language::Format("with_price", {*text, std::to_string(priceSP)}));
}

void Translator::CopyAuthored(const engine::Component& source) {
    Behaviour::CopyAuthored(source);
    // A source of another type leaves both fields as they are. The subscription is not copied,
    // since it belongs to the enabled source.
    if (const auto* other = dynamic_cast<const Translator*>(&source)) {
        translationID = other->translationID;
        priceSP = other->priceSP;
    }
}

}  // namespace zarnoth
