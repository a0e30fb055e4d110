/*
 * Gives each engine test a state of its own: SetUp redirects the data folder, resets the shared
 * settings and only then builds the engine, and TearDown removes it all.
 */
#include "EngineFixture.h"

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"

namespace testing_support {

void EngineTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep parallel runs apart; the removal below clears what an earlier
    // process with the same id left.
    dataDir = std::filesystem::temp_directory_path() /
              ("zarnoth-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
               info->name());
    std::filesystem::remove_all(dataDir);
    engine::DataFolder::Override(dataDir);
    engine::Preferences::Reload();
    engine::SystemInfo::Reset();
    // Whatever the machine's locale, a test starts as a player without one would.
    engine::SystemInfo::SetLocale("");
    engine::Random::InitState(12345);
    engine::Log::SetLevel(engine::LogLevel::Info);
    engine::Log::ClearCapture();
    engine = std::make_unique<engine::Engine>();
}

void EngineTest::TearDown() {
    // The engine goes first, while the data folder still points to the test's directory.
    engine.reset();
    engine::Preferences::Reload();
    engine::DataFolder::ClearOverride();
    std::error_code ec;
    // With the error code, a failed removal does not throw.
    std::filesystem::remove_all(dataDir, ec);
}

}  // namespace testing_support
