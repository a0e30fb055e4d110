#pragma once

#include "localisation/LanguageEvents.h"
#include "persistence/PersistenceSeams.h"

namespace zarnoth {

// The persistence code's questions as the game context answers them: messages in its
// list, its loading panel and flag, its version and start, the catalogue's lives; files
// are written as in a run without a context. It holds no state of its own.
class ContextPersistence : public StandalonePersistence {
  public:
    static ContextPersistence& Instance();

    void PostMessage(const std::string& text, engine::Color color) override;
    void StartLoading(const std::string& text) override;
    void LoadingFinish() override;
    bool IsLoading() const override;
    bool AlreadyExists() const override;
    int GameVersion() const override;
    int PartLife(int body, int head) const override;
};

// The context's settings dropdown, put on the language whenever it is set
// (CTools::SetCurrentLanguage). It holds no state of its own.
class ContextLanguageSettings : public LanguageSettingsView {
  public:
    static ContextLanguageSettings& Instance();

    void ShowCurrentLanguage() override;
};

}  // namespace zarnoth
