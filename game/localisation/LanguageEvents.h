#pragma once

namespace zarnoth {

// What a language change asks of the game context above it: to put its settings dropdown
// "SETTINGS/Language" on the current language. The context hands its own down when it is
// created (LanguageSettingsView::Provide); a run without a context (a tool, a test of the
// tables) has no dropdown to show.
class LanguageSettingsView {
  public:
    virtual ~LanguageSettingsView() = default;
    virtual void ShowCurrentLanguage() = 0;

    // Hands `view` down to the running session; null: the run has no settings dropdown.
    static void Provide(LanguageSettingsView* view);
};

// The settings dropdown of a game session.
struct LanguageWiring {
    LanguageSettingsView* settingsView = nullptr;
};

// Puts the settings dropdown of the running session on the current language.
void ShowCurrentLanguageInSettings();

// Raises LanguageUpdated on the scene's event bus.
void RaiseLanguageUpdated();

}  // namespace zarnoth
