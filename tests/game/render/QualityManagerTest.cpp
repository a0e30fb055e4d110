#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/CTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "render/QualityManager.h"

namespace {

using zarnoth::CTools;
using zarnoth::QualityManager;

class QualityManagerTest : public testing_support::EngineTest {};

TEST_F(QualityManagerTest, ALevelInForceIsNotAppliedAgainAndHighLevelsKeepTheirValue) {
    QualityManager::SetQuality(1);
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 1);
    EXPECT_EQ(CTools::savedGraphicSetting, 1);
    CTools::savedGraphicSetting = 7;
    QualityManager::SetQuality(1);
    EXPECT_EQ(CTools::savedGraphicSetting, 7);

    QualityManager::SetQuality(3);
    EXPECT_EQ(QualityManager::QualituIndex, 3);
    EXPECT_EQ(CTools::savedGraphicSetting, 3);
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 2);
    EXPECT_TRUE(QualityManager::CurrentSettings().ambientOcclusion);
    EXPECT_EQ(QualityManager::CurrentSettings().lodDistance, 25);
}

TEST_F(QualityManagerTest, TheStagesOfEachLevel) {
    const auto& low = zarnoth::kQualityLevels[0];
    EXPECT_FALSE(low.antialiasing || low.ambientOcclusion || low.motionBlur || low.bloom ||
                 low.vignette);
    EXPECT_TRUE(low.colorGrading);
    const auto& medium = zarnoth::kQualityLevels[1];
    EXPECT_FALSE(medium.antialiasing || medium.ambientOcclusion);
    EXPECT_TRUE(medium.motionBlur && medium.bloom && medium.vignette && medium.colorGrading);
    EXPECT_EQ(medium.lodDistance, 16);
}

TEST_F(QualityManagerTest, TheSliderMovesOneLevelPerChange) {
    auto* go = engine::GameObject::Create("graphic_quality");
    auto* slider = go->AddComponent<engine::Slider>();
    auto* manager = go->AddComponent<QualityManager>();
    manager->slider = slider;
    QualityManager::SetQuality(0);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(engine::Screen::targetFrameRate(), 60);

    slider->SetValueWithoutNotify(0.9f);
    manager->updateSlider();
    EXPECT_EQ(QualityManager::QualituIndex, 1);
    manager->updateSlider();
    EXPECT_EQ(QualityManager::QualituIndex, 2);
    slider->SetValueWithoutNotify(0.1f);
    manager->updateSlider();
    EXPECT_EQ(QualityManager::QualituIndex, 1);
    manager->updateSlider();
    EXPECT_EQ(QualityManager::QualituIndex, 0);
    manager->updateSlider();
    EXPECT_EQ(QualityManager::QualituIndex, 0);

    manager->slider = nullptr;
    manager->updateSlider();
    EXPECT_TRUE(engine::Log::Contains("Slider not setted up!"));
}

TEST_F(QualityManagerTest, TheGraphicsDeviceChoosesTheFirstLevel) {
    const std::pair<const char*, int> cases[] = {{"Intel(R) UHD Graphics 620", 0},
                                                 {"Mesa intel iris", 0},
                                                 {"NVIDIA GeForce", 2},
                                                 {"llvmpipe", 2}};
    for (const auto& [device, level] : cases) {
        engine::SystemInfo::SetGraphicsDeviceName(device);
        CTools::savedGraphicSetting = -1;
        QualityManager::ResetStatics();
        CTools::SetsavedGraphicSetting();
        EXPECT_EQ(QualityManager::QualituIndex, level) << device;
        EXPECT_EQ(QualityManager::CurrentSettings().motionBlur, level == 2) << device;
    }
    // A level the player chose wins over the device.
    CTools::savedGraphicSetting = 1;
    CTools::SetsavedGraphicSetting();
    EXPECT_EQ(QualityManager::QualituIndex, 1);
}

}  // namespace
