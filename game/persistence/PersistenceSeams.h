#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Math.h"

namespace zarnoth {

// What the persistence code asks of the run it saves for: on-screen messages, the loading
// panel, the game's version, the catalogue's unit lives and the writing of whole files. The
// game context hands down its own when it is created (PersistenceHost::Provide); a run
// without a context (a tool that reads level files, a test of the records) is answered by
// StandalonePersistence.
class PersistenceHost {
  public:
    virtual ~PersistenceHost() = default;

    virtual void PostMessage(const std::string& text, engine::Color color) = 0;
    virtual void StartLoading(const std::string& text) = 0;
    virtual void LoadingFinish() = 0;
    // The game context's loading flag.
    virtual bool IsLoading() const = 0;
    // The game context already finished starting in this process (a scene came back).
    virtual bool AlreadyExists() const = 0;
    virtual int GameVersion() const = 0;
    // Life of a unit of this body and head species (both valid species ids).
    virtual int PartLife(int body, int head) const = 0;
    // Writes a whole file so that it holds its old content or the new one.
    virtual bool WriteFile(const std::filesystem::path& path, const std::string& bytes,
                           std::string* error) = 0;

    // The host of the session the running engine belongs to; StandalonePersistence outside
    // a session.
    static PersistenceHost& Get();
    // Hands `host` down to the running session; it must outlive the session's engine.
    static void Provide(PersistenceHost& host);
};

// A run without a game context: messages and the loading panel go to the log, nothing is
// ever loading, the version is this build's, lives are 0 and files are written atomically.
// Tools and tests derive from it to answer one question their own way.
class StandalonePersistence : public PersistenceHost {
  public:
    void PostMessage(const std::string& text, engine::Color color) override;
    void StartLoading(const std::string& text) override;
    void LoadingFinish() override {}
    bool IsLoading() const override { return false; }
    bool AlreadyExists() const override { return false; }
    int GameVersion() const override;
    int PartLife(int, int) const override { return 0; }
    bool WriteFile(const std::filesystem::path& path, const std::string& bytes,
                   std::string* error) override;

    // It holds nothing, so one serves every run.
    static StandalonePersistence& Instance();
};

// The persistence host of a game session.
struct PersistenceWiring {
    PersistenceHost* host = &StandalonePersistence::Instance();
};

void PostMessage(const std::string& text, engine::Color color = engine::Color::white());
void StartLoading(const std::string& text = "");
void LoadingFinish();
bool IsLoading();

}  // namespace zarnoth
