#pragma once

// A fresh data folder, engine and session per test, with the session's persistence hooks
// recording what the player would be shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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

class PersistenceTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        zarnoth::Hooks().postMessage = [this](const std::string& text, engine::Color color) {
            messages.push_back({text, color});
        };
    }

    std::vector<Shown> messages;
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
