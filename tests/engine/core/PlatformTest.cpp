#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"

using namespace engine;

namespace {

class PlatformTest : public testing_support::EngineTest {};

TEST_F(PlatformTest, PreferencesSurviveAReloadAndABrokenFileIsKeptAside) {
    Preferences::SetString("VersionNum", "3");
    Preferences::SetInt("count", 4);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("VersionNum"), "3");
    EXPECT_EQ(Preferences::GetInt("count"), 4);
    EXPECT_EQ(Preferences::GetString("missing", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("VersionNum", -1), -1) << "a text is not an integer";

    std::ofstream(DataFolder::Path() / "preferences.json") << "{ not json";
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("VersionNum"));
    EXPECT_TRUE(Log::Contains("unreadable"));
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(DataFolder::Path()))
        kept += entry.path().filename().string().starts_with("preferences.json.unreadable-");
    EXPECT_EQ(kept, 1);
}

TEST_F(PlatformTest, AtomicWriteReplacesWholeFilesAndKeepsTheOldOneOnFailure) {
    auto path = DataFolder::Path() / "save.bin";
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "second");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(DataFolder::Path() / "no-such-dir" / "x", "y", &error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos);
}

TEST_F(PlatformTest, ProvidersCanBeReplaced) {
    SystemInfo::SetDateProvider([] { return LocalDate{2026, 12, 30}; });
    EXPECT_EQ(SystemInfo::Today(), (LocalDate{2026, 12, 30}));
    SystemInfo::SetGraphicsDeviceName("Mali-400");
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-400");
    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "null");
}

int counterState = 0;
const bool counterRegistered = StaticState::Register("counter", [] { counterState = 0; });

TEST_F(PlatformTest, StaticResetsRestoreStartValues) {
    ASSERT_TRUE(counterRegistered);
    counterState = 41;
    StaticState::ResetAll();
    EXPECT_EQ(counterState, 0);
}

TEST_F(PlatformTest, LayersAreNamedAndMasked) {
    ASSERT_TRUE(LayerMask::SetLayerName(8, "airport"));
    EXPECT_FALSE(LayerMask::SetLayerName(9, "airport")) << "names are unique";
    EXPECT_FALSE(LayerMask::SetLayerName(0, "ground")) << "layer 0 is Default";
    EXPECT_EQ(LayerMask::NameToLayer("airport"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("nowhere"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Default", "airport", "nowhere"}), 0x101u);
}

}  // namespace
