#pragma once

// What the persistence code needs from the game context, which sits above it: on-screen
// messages, the loading panel, the game's version and the catalogue's unit lives. Each is a
// replaceable hook of the running session; the game context installs its own at start.
// Until then (and outside a session) messages and the loading panel go to the log, the
// version is this build's and lives are 0.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace zarnoth {

struct PersistenceHooks {
    // The defaults described above.
    PersistenceHooks();

    std::function<void(const std::string& text, engine::Color color)> postMessage;
    std::function<void(const std::string& text)> startLoading;
    std::function<void()> loadingFinish;
    // The game context's loading flag.
    std::function<bool()> isLoading;
    // The game context already finished starting in this process (a scene came back).
    std::function<bool()> alreadyExists;
    std::function<int()> gameVersion;
    // Life of a unit of this body and head species (both valid species ids).
    std::function<int(int body, int head)> partLife;
    // Writes a whole file so that it holds its old content or the new one.
    std::function<bool(const std::filesystem::path& path, const std::string& bytes,
                       std::string* error)>
        writeFile;
};

// The hooks of the session the running engine belongs to; replace members to wire them.
PersistenceHooks& Hooks();
// The running session's hooks back to the defaults; nothing to do outside a session.
void ResetPersistenceHooks();
// The hooks to call: the running session's, else the defaults.
const PersistenceHooks& HooksInUse();

void PostMessage(const std::string& text, engine::Color color = engine::Color::white());
void StartLoading(const std::string& text = "");
void LoadingFinish();
bool IsLoading();

}  // namespace zarnoth
