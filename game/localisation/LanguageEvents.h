#pragma once

#include <functional>

namespace zarnoth {

// What a language change tells the rest of the game. Each call goes through a
// hook: "LanguageUpdated" goes to the scene's event bus, the settings refresh to
// the game context's language dropdown once that is wired. An unset hook does
// nothing. Each setter hands back the hook it replaces, so a test can put it back.

// Raises the named event "LanguageUpdated".
void RaiseLanguageUpdated();
std::function<void()> SetLanguageUpdatedHook(std::function<void()> hook);

// Puts the settings dropdown "SETTINGS/Language" on the current language.
void ShowCurrentLanguageInSettings();
std::function<void()> SetShowCurrentLanguageInSettingsHook(std::function<void()> hook);

}  // namespace zarnoth
