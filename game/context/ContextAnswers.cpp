/*
 * Passes questions about messages, loading, version, unit life and language on to CTools and
 * SpeciesTable. Nothing is cached here: each answer is read or computed at the moment of the call,
 * so a change in the context shows at once.
 */
#include "context/ContextAnswers.h"

#include "catalogue/SpeciesTable.h"
#include "context/CTools.h"
#include "core/ColorMess.h"

namespace zarnoth {

ContextPersistence& ContextPersistence::Instance() {
    // Stateless: one serves every session.
    static ContextPersistence persistence;
    return persistence;
}

void ContextPersistence::PostMessage(const std::string& text, engine::Color color) {
    AddMessColor(text, color);
}

void ContextPersistence::StartLoading(const std::string& text) {
    CTools::StartLoading(text);
}

void ContextPersistence::LoadingFinish() {
    CTools::LoadingFinish();
}

bool ContextPersistence::IsLoading() const {
    return CTools::isloading();
}

bool ContextPersistence::AlreadyExists() const {
    return CTools::state().alreadyExists;
}

int ContextPersistence::GameVersion() const {
    return CTools::state().gameVersion;
}

// Both arguments are plain ints handed on in the order body, head; swapping them would still
// compile and quietly ask for a different animal.
int ContextPersistence::PartLife(int body, int head) const {
    return SpeciesTable::GetPartLife(body, head);
}

ContextLanguageSettings& ContextLanguageSettings::Instance() {
    // Stateless: one serves every session.
    static ContextLanguageSettings settings;
    return settings;
}

void ContextLanguageSettings::ShowCurrentLanguage() {
    CTools::SetCurrentLanguage();
}

}  // namespace zarnoth
