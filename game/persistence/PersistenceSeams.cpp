/*
 * Finds, at the moment of each call, the host that answers for the current run, and forwards the
 * free functions to it. A host given to Provide is kept as a part of the running session and wins;
 * with no engine, or no wiring in its session, the single StandalonePersistence answers instead.
 * Nothing here caches the choice, so a host provided later serves the calls that follow.
 */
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

void StandalonePersistence::PostMessage(const std::string& text, engine::Color) {
    engine::Log::Info(text);
}

void StandalonePersistence::StartLoading(const std::string& text) {
    engine::Log::Info(text.empty() ? "Loading..." : "Loading: " + text);
}

int StandalonePersistence::GameVersion() const {
    return kGameVersion;
}

bool StandalonePersistence::WriteFile(const std::filesystem::path& path, const std::string& bytes,
                                      std::string* error) {
    return engine::WriteFileAtomically(path, bytes, error);
}

StandalonePersistence& StandalonePersistence::Instance() {
    static StandalonePersistence standalone;
    return standalone;
}

PersistenceHost& PersistenceHost::Get() {
    // A tool that only reads level files runs no session.
    if (engine::Engine::HasCurrent()) {
        // Find may come back null: an engine can run before a host was handed down, and the
        // standalone host then answers.
        if (const PersistenceWiring* wiring = engine::Engine::Current().Find<PersistenceWiring>())
            return *wiring->host;
    }
    return StandalonePersistence::Instance();
}

void PersistenceHost::Provide(PersistenceHost& host) {
    SessionPart<PersistenceWiring>().host = &host;
}

void PostMessage(const std::string& text, engine::Color color) {
    PersistenceHost::Get().PostMessage(text, color);
}

void StartLoading(const std::string& text) {
    PersistenceHost::Get().StartLoading(text);
}

void LoadingFinish() {
    PersistenceHost::Get().LoadingFinish();
}

bool IsLoading() {
    return PersistenceHost::Get().IsLoading();
}

}  // namespace zarnoth
