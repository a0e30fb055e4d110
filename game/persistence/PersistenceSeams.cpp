#include "persistence/PersistenceSeams.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace zarnoth {

namespace {
// This build's content version: levels that need a newer one are refused.
constexpr int kGameVersion = 4;

PersistenceHooks Defaults() {
    PersistenceHooks hooks;
    hooks.postMessage = [](const std::string& text, engine::Color) { engine::Log::Info(text); };
    hooks.startLoading = [](const std::string& text) {
        engine::Log::Info(text.empty() ? "Loading..." : "Loading: " + text);
    };
    hooks.loadingFinish = [] {};
    hooks.isLoading = [] { return false; };
    hooks.alreadyExists = [] { return false; };
    hooks.gameVersion = [] { return kGameVersion; };
    hooks.partLife = [](int, int) { return 0; };
    hooks.writeFile = [](const std::filesystem::path& path, const std::string& bytes,
                         std::string* error) {
        return engine::WriteFileAtomically(path, bytes, error);
    };
    return hooks;
}
}  // namespace

PersistenceHooks& Hooks() {
    static PersistenceHooks hooks = Defaults();
    return hooks;
}

void ResetPersistenceHooks() {
    Hooks() = Defaults();
}

void PostMessage(const std::string& text, engine::Color color) {
    if (Hooks().postMessage) Hooks().postMessage(text, color);
}

void StartLoading(const std::string& text) {
    if (Hooks().startLoading) Hooks().startLoading(text);
}

void LoadingFinish() {
    if (Hooks().loadingFinish) Hooks().loadingFinish();
}

bool IsLoading() {
    return Hooks().isLoading && Hooks().isLoading();
}

}  // namespace zarnoth
