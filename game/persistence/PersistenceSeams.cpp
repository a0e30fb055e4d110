#include "persistence/PersistenceSeams.h"

#include "core/SessionPart.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace zarnoth {

namespace {
// This build's content version: levels that need a newer one are refused.
constexpr int kGameVersion = 4;
}  // namespace

PersistenceHooks::PersistenceHooks() {
    postMessage = [](const std::string& text, engine::Color) { engine::Log::Info(text); };
    startLoading = [](const std::string& text) {
        engine::Log::Info(text.empty() ? "Loading..." : "Loading: " + text);
    };
    loadingFinish = [] {};
    isLoading = [] { return false; };
    alreadyExists = [] { return false; };
    gameVersion = [] { return kGameVersion; };
    partLife = [](int, int) { return 0; };
    writeFile = [](const std::filesystem::path& path, const std::string& bytes,
                   std::string* error) { return engine::WriteFileAtomically(path, bytes, error); };
}

PersistenceHooks& Hooks() {
    return SessionPart<PersistenceHooks>();
}

void ResetPersistenceHooks() {
    if (!engine::Engine::HasCurrent()) return;
    if (PersistenceHooks* hooks = engine::Engine::Current().Find<PersistenceHooks>())
        *hooks = PersistenceHooks();
}

const PersistenceHooks& HooksInUse() {
    if (engine::Engine::HasCurrent()) {
        if (const PersistenceHooks* hooks = engine::Engine::Current().Find<PersistenceHooks>())
            return *hooks;
    }
    // A tool that only reads level files runs no session.
    static const PersistenceHooks defaults;
    return defaults;
}

void PostMessage(const std::string& text, engine::Color color) {
    if (const auto& hook = HooksInUse().postMessage) hook(text, color);
}

void StartLoading(const std::string& text) {
    if (const auto& hook = HooksInUse().startLoading) hook(text);
}

void LoadingFinish() {
    if (const auto& hook = HooksInUse().loadingFinish) hook();
}

bool IsLoading() {
    const auto& hook = HooksInUse().isLoading;
    return hook && hook();
}

}  // namespace zarnoth
