#include "render/QualityManager.h"

#include <string>

#include "battle/AnimationManager.h"
#include "battle/BattleRun.h"
#include "core/ContextState.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"

namespace zarnoth {

namespace {
int RowOf(int level) {
    return level == 0 || level == 1 ? level : 2;
}
}  // namespace

GraphicsQuality& QualityManager::quality() {
    return SessionPart<GraphicsQuality>();
}

void QualityManager::SetQuality(int qualituindex) {
    int& inForce = quality().QualituIndex;
    if (qualituindex == inForce) return;
    inForce = qualituindex;
    const QualityLevelSettings& level = kQualityLevels[RowOf(qualituindex)];
    engine::QualitySettings::SetQualityLevel(level.engineQualityLevel);
    using engine::PostStage;
    using engine::PostProcessProfile::SetOn;
    SetOn(PostStage::Antialiasing, level.antialiasing);
    SetOn(PostStage::AmbientOcclusion, level.ambientOcclusion);
    SetOn(PostStage::MotionBlur, level.motionBlur);
    SetOn(PostStage::Bloom, level.bloom);
    SetOn(PostStage::Vignette, level.vignette);
    SetOn(PostStage::ColorGrading, level.colorGrading);
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* layer = camera->GetComponent<engine::PostProcessLayer>()) layer->SetEnabled(true);
    AnimationManager::lod().lodDistance = level.lodDistance;
    ContextState::current().savedGraphicSetting = qualituindex;
}

void QualityManager::Start() {
    if (!slider) slider = GetComponent<engine::Slider>();
    if (!slider) return;
    slider->gameObject()->SetActive(true);
    slider->SetValue(static_cast<float>(engine::QualitySettings::qualityLevel()) /
                     static_cast<float>(levelCount - 1));
    engine::Screen::SetTargetFrameRate(60);
}

void QualityManager::updateSlider() {
    if (!slider) {
        engine::Log::Warning("Slider not setted up!");
        return;
    }
    const float value = slider->value();
    const int& inForce = quality().QualituIndex;
    const int before = inForce;
    switch (inForce) {
        case 1:
            if (value > 0.66f)
                SetQuality(2);
            else if (value < 0.33f)
                SetQuality(0);
            break;
        case 0:
            if (value > 0.33f) SetQuality(1);
            break;
        default:
            if (value < 0.66f) SetQuality(1);
            break;
    }
    if (inForce != before) {
        engine::Preferences::SetInt(kQualityPreference, inForce);
        engine::Preferences::Save();
    }
}

int QualityManager::RememberedLevel() {
    if (!engine::Preferences::HasKey(kQualityPreference)) return -1;
    const int level = engine::Preferences::GetInt(kQualityPreference, -1);
    if (level >= 0 && level < levelCount) return level;
    engine::Log::Warning("The remembered graphics quality " + std::to_string(level) +
                         " is not a level (0 to " + std::to_string(levelCount - 1) +
                         "); the graphics device chooses");
    return -1;
}

void QualityManager::SetsavedGraphicSetting() {
    ContextState& context = ContextState::current();
    int level = context.savedGraphicSetting;
    if (level < 0) {
        const std::string device = engine::SystemInfo::GraphicsDeviceName();
        const bool intel =
            device.find("Intel") != std::string::npos || device.find("intel") != std::string::npos;
        level = intel ? 0 : 2;
    }
    SetQuality(level);

    BattleRun& run = BattleRun::current();
    run.deployedAnimals.clear();
    context.ColorMessList.clear();
    run.aliveAnimals.clear();
    context.isPaused = false;
    run.fightStarted = false;
    run.pressedEndGameButton = false;

    context.labelGuiStyle = engine::GUIStyle{};
    context.labelGuiStyle.alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace zarnoth
