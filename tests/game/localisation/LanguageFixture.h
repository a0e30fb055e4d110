#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "core/GameTypes.h"
#include "localisation/Language.h"
#include "localisation/LanguageEvents.h"

namespace zarnoth {

inline constexpr std::array<LanguageType, languageTypeCount> allLanguages = {
    LanguageType::english, LanguageType::italian,  LanguageType::spanish,
    LanguageType::chinese, LanguageType::japanese, LanguageType::russian,
};

// Starts every test in English with the language-change hooks unwired, and puts
// back the language and the hooks it found.
class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedLanguage = Language::languageType;
        savedUpdatedHook = SetLanguageUpdatedHook(nullptr);
        savedSettingsHook = SetShowCurrentLanguageInSettingsHook(nullptr);
        Language::ResetStatics();
    }
    void TearDown() override {
        Language::languageType = savedLanguage;
        SetLanguageUpdatedHook(std::move(savedUpdatedHook));
        SetShowCurrentLanguageInSettingsHook(std::move(savedSettingsHook));
    }

    // Selects a language without going through the setter's notifications.
    static void Use(LanguageType type) { Language::languageType = type; }

  private:
    LanguageType savedLanguage = LanguageType::english;
    std::function<void()> savedUpdatedHook;
    std::function<void()> savedSettingsHook;
};

}  // namespace zarnoth
