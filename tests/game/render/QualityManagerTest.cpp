#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../engine/render/RenderFixture.h"
#include "battle/AnimationManager.h"
#include "context/CTools.h"
#include "core/ContentPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "render/QualityManager.h"
#include "session/GameSession.h"

namespace {

using engine::PostStage;
using zarnoth::AnimationManager;
using zarnoth::CTools;
using zarnoth::QualityManager;

// The headless renderer with a fresh game session, a main camera with its post-processing
// and a map look with a grading table; what the renderer did each frame is read back from it.
class QualityManagerTest : public render_test::HeadlessRenderTest {
  protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        session.Bind(*engine);
        std::string error;
        desert = engine::ColorLookup::LoadCube(
            (zarnoth::ContentDir() / "luts" / "desert.cube").string(), error);
        ASSERT_TRUE(desert) << error;
        engine::RenderSettings::Current().colorLookup = desert;
    }

    static engine::Camera* MainCamera() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 2, -6});
        go->transform()->LookAt({0, 0, 0});
        go->AddComponent<engine::PostProcessLayer>();
        return go->AddComponent<engine::Camera>();
    }

    // The main camera's post-processing in the last frame, or null when it had none.
    static const engine::PostChainRecord* Chain() {
        for (const auto& r : engine::render::Get()->postChain())
            if (r.camera == "Main Camera") return &r;
        return nullptr;
    }
    static std::vector<PostStage> Stages() {
        const auto* chain = Chain();
        return chain ? chain->stages : std::vector<PostStage>{};
    }
    static bool Ran(const std::string& pass) {
        const auto* chain = Chain();
        return chain &&
               std::find(chain->passes.begin(), chain->passes.end(), pass) != chain->passes.end();
    }
    static bool FarAt(float distance) {
        bool far = false;
        AnimationManager::GetLodInterval(distance, far);
        return far;
    }

    // The run's session, whose context remembers the chosen level; it outlives the engine.
    zarnoth::GameSession session;
    std::shared_ptr<engine::Texture> desert;
};

TEST_F(QualityManagerTest, EachLevelSetsTheCameraChainThePresetAndTheAnimationDistance) {
    const std::vector<PostStage> all = {
        PostStage::AmbientOcclusion, PostStage::MotionBlur,   PostStage::Bloom,
        PostStage::Vignette,         PostStage::ColorGrading, PostStage::Antialiasing};
    struct Case {
        int level;
        int preset;
        std::vector<PostStage> stages;
        bool gradedInScene;
        float lodDistance;
    };
    const Case cases[] = {
        {0, 0, {PostStage::ColorGrading}, true, 10},
        {1,
         1,
         {PostStage::MotionBlur, PostStage::Bloom, PostStage::Vignette, PostStage::ColorGrading},
         false,
         16},
        {2, 2, all, false, 25},
        {3, 2, all, false, 25},
    };
    engine::Camera* camera = MainCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        QualityManager::SetQuality(c.level);
        Step();
        // The camera pans, so the motion blur has something to smear.
        camera->transform()->Translate({0.2f, 0, 0});
        Step();
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), c.preset);
        EXPECT_EQ(Stages(), c.stages);
        ASSERT_NE(Chain(), nullptr);
        EXPECT_EQ(Chain()->gradingInScene, c.gradedInScene);
        // The low level grades while drawing: not one full-screen pass.
        EXPECT_EQ(Chain()->passes.empty(), c.level == 0);
        EXPECT_EQ(engine::render::Get()->stats().fullScreenPasses == 0, c.level == 0);
        EXPECT_EQ(Ran("Hidden/AmbientOcclusion#0"), c.level >= 2);
        EXPECT_EQ(Ran("Hidden/MotionBlur#0") && Ran("Hidden/Bloom#0") && Ran("Hidden/Uber#0"),
                  c.level >= 1);
        // One full-size pass ends the chain: the composite, which also antialiases at the
        // high level (its stage is in the chain above).
        if (c.level >= 1) {
            EXPECT_EQ(Chain()->passes.back(), "Hidden/Uber#0");
            EXPECT_EQ(std::count_if(Chain()->passes.begin(), Chain()->passes.end(),
                                    [](const std::string& p) { return p == "Hidden/Uber#0"; }),
                      1);
            EXPECT_FALSE(Ran("Hidden/FXAA#0"));
        }
        // A camera that stands still smears nothing and pays for no blur pass.
        Step();
        EXPECT_FALSE(Ran("Hidden/MotionBlur#0"));
        EXPECT_EQ(Ran("Hidden/Uber#0"), c.level >= 1);
        // Animation is stepped beyond the level's distance and played before it.
        EXPECT_FALSE(FarAt(c.lodDistance - 0.5f));
        EXPECT_TRUE(FarAt(c.lodDistance + 0.5f));
    }
    EXPECT_EQ(CTools::state().savedGraphicSetting, 3);
    EXPECT_EQ(QualityManager::quality().QualituIndex, 3);
}

TEST_F(QualityManagerTest, ANeutralTableAtTheLowLevelCostsNothing) {
    std::string error;
    auto neutral = engine::ColorLookup::LoadCube(
        (zarnoth::ContentDir() / "luts" / "neutral.cube").string(), error);
    ASSERT_TRUE(neutral) << error;
    EXPECT_TRUE(engine::ColorLookup::IsNeutral(*neutral));
    EXPECT_FALSE(engine::ColorLookup::IsNeutral(*desert));
    engine::RenderSettings::Current().colorLookup = neutral;
    MainCamera();
    QualityManager::SetQuality(0);
    Step();
    EXPECT_EQ(Chain(), nullptr);
    EXPECT_EQ(engine::render::Get()->stats().fullScreenPasses, 0);
    // Higher levels still run, without a grading stage.
    QualityManager::SetQuality(1);
    Step();
    EXPECT_EQ(Stages(), (std::vector<PostStage>{PostStage::MotionBlur, PostStage::Bloom,
                                                PostStage::Vignette}));
}

TEST_F(QualityManagerTest, TheLevelInForceIsNotAppliedAgain) {
    engine::Camera* camera = MainCamera();
    QualityManager::SetQuality(1);
    EXPECT_EQ(CTools::state().savedGraphicSetting, 1);
    // Whatever changed since, the same level again touches nothing.
    CTools::state().savedGraphicSetting = 7;
    AnimationManager::lod().lodDistance = 40;
    camera->GetComponent<engine::PostProcessLayer>()->SetEnabled(false);
    QualityManager::SetQuality(1);
    EXPECT_EQ(CTools::state().savedGraphicSetting, 7);
    EXPECT_EQ(AnimationManager::lod().lodDistance, 40);
    Step();
    EXPECT_EQ(Chain(), nullptr);
    // Another level switches the main camera's post-processing back on.
    QualityManager::SetQuality(2);
    Step();
    EXPECT_EQ(Stages().size(), 6u);
}

TEST_F(QualityManagerTest, TheSliderShowsStoresAndAppliesTheLevelUnderItsThumb) {
    auto* go = engine::GameObject::Create("graphic_quality");
    auto* slider = go->AddComponent<engine::Slider>();
    // As the settings' layout has it: 0 to the highest level in whole steps.
    slider->SetMaxValue(2);
    slider->SetWholeNumbers(true);
    auto* manager = go->AddComponent<QualityManager>();
    manager->slider = slider;
    MainCamera();
    QualityManager::SetQuality(2);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_EQ(engine::Screen::targetFrameRate(), 60);

    // From (level in force, thumb moved to): the level shown, remembered and applied.
    struct Case {
        int from;
        float thumb;
        int level;
    };
    const Case cases[] = {{2, 0, 0},    {0, 2, 2},    {2, 1, 1}, {1, 0.4f, 0},
                          {0, 0.6f, 1}, {1, 1.6f, 2}, {0, 5, 2}, {2, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.thumb));
        QualityManager::SetQuality(c.from);
        slider->SetValueWithoutNotify(c.thumb);
        manager->updateSlider();
        Step();
        EXPECT_FLOAT_EQ(slider->value(), static_cast<float>(c.level)) << "shown";
        EXPECT_EQ(engine::Preferences::GetInt(zarnoth::kQualityPreference, -1), c.level)
            << "remembered";
        EXPECT_EQ(engine::Preferences::GetInt(zarnoth::kQualityChosenPreference, 0), 1);
        EXPECT_EQ(QualityManager::quality().QualituIndex, c.level) << "applied";
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), c.level);
        const auto stages = Stages();
        EXPECT_EQ(std::find(stages.begin(), stages.end(), PostStage::MotionBlur) != stages.end(),
                  c.level >= 1);
    }
    // The settings shown again after a step-down of the game show that level.
    QualityManager::SetQuality(1);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 1);

    manager->slider = nullptr;
    manager->updateSlider();
    EXPECT_TRUE(engine::Log::Contains("Slider not setted up!"));
}

TEST_F(QualityManagerTest, TheRendererNameChoosesTheFirstLevel) {
    const std::pair<const char*, int> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {"softpipe", 0},
        {"Software Rasterizer", 0},
        {"Mesa swrast", 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1},
        {"AMD Radeon Graphics (renoir, LLVM 15.0.7, DRM 3.49)", 1},
        {"Mali-G78", 1},
        {"", 1},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 2},
        {"AMD Radeon RX 6800 XT (navi21, LLVM 15.0.7)", 2},
        {"null", 2},
    };
    MainCamera();
    for (const auto& [device, level] : cases) {
        EXPECT_EQ(QualityManager::LevelForRenderer(device), level) << device;
        engine::SystemInfo::SetGraphicsDeviceName(device);
        CTools::state().savedGraphicSetting = -1;
        QualityManager::quality() = {};
        QualityManager::SetsavedGraphicSetting();
        Step();
        EXPECT_EQ(QualityManager::quality().QualituIndex, level) << device;
        const auto stages = Stages();
        const bool blur =
            std::find(stages.begin(), stages.end(), PostStage::MotionBlur) != stages.end();
        EXPECT_EQ(blur, level >= 1) << device;
    }
}

TEST_F(QualityManagerTest, FramesThatStaySlowStepTheGamesOwnLevelDown) {
    // Frames of one length (seconds) for a whole watch, loading or not, from a level the
    // game or the player chose: the level after it.
    struct Case {
        int from;
        bool chosenByPlayer;
        float frame;
        bool loading;
        int after;
    };
    const Case cases[] = {
        {2, false, 0.125f, false, 1}, {1, false, 0.080f, false, 0}, {0, false, 0.500f, false, 0},
        {2, false, 0.030f, false, 2}, {2, false, 0.040f, false, 2}, {2, false, 0.125f, true, 2},
        {2, true, 0.125f, false, 2},
    };
    engine::SystemInfo::SetGraphicsDeviceName("llvmpipe (LLVM 15.0.6, 256 bits)");
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + ", frames of " + std::to_string(c.frame) +
                     (c.loading ? " loading" : "") +
                     (c.chosenByPlayer ? ", the player's level" : ""));
        engine::Preferences::DeleteAll();
        QualityManager::quality() = {};
        QualityManager::SetQuality(c.from);
        QualityManager::quality().chosenByPlayer = c.chosenByPlayer;
        bool stepped = false;
        for (float t = 0; t < zarnoth::kFrameWatchSeconds + c.frame; t += c.frame)
            stepped = QualityManager::WatchFrame(c.frame, c.loading) || stepped;
        EXPECT_EQ(QualityManager::quality().QualituIndex, c.after);
        EXPECT_EQ(stepped, c.after != c.from);
        EXPECT_EQ(engine::Preferences::GetInt(zarnoth::kQualityPreference, -1),
                  stepped ? c.after : -1)
            << "a step down is remembered";
    }

    // A few slow frames among fast ones (a scene change's first frame) are no slow machine;
    // frames during loading start the watch afresh.
    QualityManager::quality() = {};
    QualityManager::SetQuality(2);
    for (int i = 0; i < 400; ++i) QualityManager::WatchFrame(i % 10 == 0 ? 0.5f : 0.016f, false);
    EXPECT_EQ(QualityManager::quality().QualituIndex, 2);
    QualityManager::quality() = {};
    QualityManager::SetQuality(2);
    for (int i = 0; i < 20; ++i) QualityManager::WatchFrame(0.125f, false);
    QualityManager::WatchFrame(0.125f, true);
    for (int i = 0; i < 20; ++i) QualityManager::WatchFrame(0.125f, false);
    EXPECT_EQ(QualityManager::quality().QualituIndex, 2) << "2.5 s of slow frames each side";

    // The headless renderer's frames say nothing of drawing.
    engine::SystemInfo::SetGraphicsDeviceName("null");
    for (int i = 0; i < 40; ++i) QualityManager::WatchFrame(0.125f, false);
    EXPECT_EQ(QualityManager::quality().QualituIndex, 2);
}

TEST_F(QualityManagerTest, TheChosenLevelIsKeptByTheNextScene) {
    engine::SystemInfo::SetGraphicsDeviceName("NVIDIA GeForce");
    QualityManager::SetsavedGraphicSetting();
    ASSERT_EQ(QualityManager::quality().QualituIndex, 2);
    auto* go = engine::GameObject::Create("graphic_quality");
    auto* manager = go->AddComponent<QualityManager>();
    manager->slider = go->AddComponent<engine::Slider>();
    manager->slider->SetValueWithoutNotify(1);
    manager->updateSlider();
    ASSERT_EQ(QualityManager::quality().QualituIndex, 1);

    // A battle scene: its camera is created with its layer and resets the scene state.
    engine->RegisterScene("battle", [] {
        MainCamera();
        QualityManager::SetsavedGraphicSetting();
    });
    engine->LoadSceneAsync("battle");
    Step(3);
    ASSERT_EQ(engine->activeSceneName(), "battle");
    EXPECT_EQ(CTools::state().savedGraphicSetting, 1);
    EXPECT_EQ(Stages(), (std::vector<PostStage>{PostStage::MotionBlur, PostStage::Bloom,
                                                PostStage::Vignette, PostStage::ColorGrading}));
    EXPECT_FALSE(FarAt(15.5f));
    EXPECT_TRUE(FarAt(16.5f));
}

}  // namespace
