#pragma once

#include <gtest/gtest.h>

#include <array>

#include "core/GameTypes.h"
#include "engine/core/Engine.h"
#include "localisation/Language.h"
#include "session/GameSession.h"

namespace zarnoth {

inline constexpr std::array<LanguageType, languageTypeCount> allLanguages = {
    LanguageType::english, LanguageType::italian,  LanguageType::spanish,
    LanguageType::chinese, LanguageType::japanese, LanguageType::russian,
};

// Starts every test in English (a fresh session), with no settings dropdown and no event
// bus to tell of a change.
class LanguageTest : public ::testing::Test {
  protected:
    LanguageTest() { session.Bind(engine); }

    // Selects a language without going through the setter's notifications.
    static void Use(LanguageType type) { Language::setting().languageType = type; }

  private:
    // The session holds the language; it outlives the engine.
    GameSession session;
    engine::Engine engine;
};

}  // namespace zarnoth
