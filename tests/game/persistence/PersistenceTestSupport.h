#pragma once

// A fresh data folder, engine and session per test, with the session's persistence hooks
// recording what the player would be shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Math.h"
#include "persistence/PersistenceSeams.h"

namespace persistence_test {

struct Shown {
    std::string text;
    engine::Color color;
};

// The persistence host the tests hand down: it keeps the messages shown and the loading
// panel's calls, and answers as a test sets it; otherwise as a run without a context.
struct TestPersistence : zarnoth::StandalonePersistence {
    std::vector<Shown> messages;
    std::vector<std::string> panel;
    bool loading = false;
    bool alreadyExists = false;
    int gameVersion = StandalonePersistence::GameVersion();
    // Unset: no lives (as without a context); files written atomically.
    std::function<int(int body, int head)> partLife;
    std::function<bool(const std::filesystem::path&, const std::string&, std::string*)> writeFile;

    void PostMessage(const std::string& text, engine::Color color) override {
        messages.push_back({text, color});
    }
    void StartLoading(const std::string& text) override {
        panel.push_back("start");
        StandalonePersistence::StartLoading(text);
    }
    void LoadingFinish() override { panel.push_back("finish"); }
    bool IsLoading() const override { return loading; }
    bool AlreadyExists() const override { return alreadyExists; }
    int GameVersion() const override { return gameVersion; }
    int PartLife(int body, int head) const override { return partLife ? partLife(body, head) : 0; }
    bool WriteFile(const std::filesystem::path& path, const std::string& bytes,
                   std::string* error) override {
        return writeFile ? writeFile(path, bytes, error)
                         : StandalonePersistence::WriteFile(path, bytes, error);
    }
};

class PersistenceTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        zarnoth::PersistenceHost::Provide(host);
    }

    TestPersistence host;
    std::vector<Shown>& messages = host.messages;
};

inline std::filesystem::path DataDir() {
    return ZARNOTH_NRBF_DATA_DIR;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace persistence_test
