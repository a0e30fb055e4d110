/*
 * Links a language change to the session's settings view, held as a non-owning pointer that may be
 * null, and to the languageUpdated event.
 */
#include "localisation/LanguageEvents.h"

#include "core/EventManager.h"
#include "core/SessionPart.h"

namespace zarnoth {

void LanguageSettingsView::Provide(LanguageSettingsView* view) {
    SessionPart<LanguageWiring>().settingsView = view;
}

void ShowCurrentLanguageInSettings() {
    if (LanguageSettingsView* view = SessionPart<LanguageWiring>().settingsView)
        view->ShowCurrentLanguage();
}

void RaiseLanguageUpdated() {
    EventManager::Raise(&EventManager::languageUpdated);
}

}  // namespace zarnoth
