#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "core/GameTypes.h"
#include "engine/core/Engine.h"
#include "localisation/Language.h"
#include "localisation/LanguageEvents.h"
#include "session/GameSession.h"

namespace zarnoth {

inline constexpr std::array<LanguageType, languageTypeCount> allLanguages = {
    LanguageType::english, LanguageType::italian,  LanguageType::spanish,
    LanguageType::chinese, LanguageType::japanese, LanguageType::russian,
};

// Starts every test in English (a fresh session) with the language-change hooks unwired,
// and puts back the hooks it found.
class LanguageTest : public ::testing::Test {
  protected:
    LanguageTest() { session.Bind(engine); }
    void SetUp() override {
        savedUpdatedHook = SetLanguageUpdatedHook(nullptr);
        savedSettingsHook = SetShowCurrentLanguageInSettingsHook(nullptr);
    }
    void TearDown() override {
        SetLanguageUpdatedHook(std::move(savedUpdatedHook));
        SetShowCurrentLanguageInSettingsHook(std::move(savedSettingsHook));
    }

    // Selects a language without going through the setter's notifications.
    static void Use(LanguageType type) { Language::setting().languageType = type; }

  private:
    // The session holds the language; it outlives the engine.
    GameSession session;
    engine::Engine engine;
    std::function<void()> savedUpdatedHook;
    std::function<void()> savedSettingsHook;
};

}  // namespace zarnoth
