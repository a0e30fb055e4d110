/*
 * Applies one of three graphics quality levels to the engine, the post-processing stages and the
 * animation LOD, and decides which level that is. The level comes from the player's slider, from
 * the context's saved setting or from the renderer's name, and SetQuality puts each of them in
 * force. WatchFrame can then lower a level the game chose, but not one the player chose. The level
 * in force, that choice and the running watch share one GraphicsQuality per session.
 */
#include "render/QualityManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
// Maps any level to a table row: 0 and 1 stay, and the rest, negative values included, becomes 2.
int RowOf(int level) {
    return level == 0 || level == 1 ? level : 2;
}

void Remember(int level, bool chosenByPlayer) {
    engine::Preferences::SetInt(kQualityPreference, level);
    engine::Preferences::SetInt(kQualityChosenPreference, chosenByPlayer ? 1 : 0);
    engine::Preferences::Save();
}

bool Contains(const std::string& lowered, std::string_view word) {
    return lowered.find(word) != std::string::npos;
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
    // Keeps the raw value, not the row: 5 is applied as row 2 but saved as 5.
    ContextState::current().savedGraphicSetting = qualituindex;
}

void QualityManager::Start() {
    ShowLevel();
    engine::Screen::SetTargetFrameRate(60);
}

void QualityManager::OnEnable() {
    ShowLevel();
}

void QualityManager::ShowLevel() {
    if (!slider) slider = GetComponent<engine::Slider>();
    if (!slider) return;
    slider->gameObject()->SetActive(true);
    // Setting the value silently matters: a notification would run updateSlider and record the
    // shown level as the player's choice. The max shows an unset level of -1 as 0, where RowOf
    // alone would give 2.
    slider->SetValueWithoutNotify(static_cast<float>(RowOf(std::max(quality().QualituIndex, 0))));
}

void QualityManager::updateSlider() {
    if (!slider) {
        engine::Log::Warning("Slider not setted up!");
        return;
    }
    // Rounds the thumb to a whole level, so 1.6 becomes 2, and a NaN or infinite value falls back
    // to the level in force. The rounded value is written back without a notification, so this
    // handler is not started again.
    const float value = slider->value();
    const int level = std::isfinite(value)
                          ? std::clamp(static_cast<int>(std::lround(value)), 0, levelCount - 1)
                          : RowOf(quality().QualituIndex);
    slider->SetValueWithoutNotify(static_cast<float>(level));
    SetQuality(level);
    quality().chosenByPlayer = true;
    quality().watchedFrames.clear();
    quality().watchedSeconds = 0;
    Remember(level, true);
}

// Also restores chosenByPlayer, but just with a valid level; without that flag WatchFrame may
// lower the level.
int QualityManager::RememberedLevel() {
    if (!engine::Preferences::HasKey(kQualityPreference)) return -1;
    const int level = engine::Preferences::GetInt(kQualityPreference, -1);
    if (level >= 0 && level < levelCount) {
        quality().chosenByPlayer = engine::Preferences::GetInt(kQualityChosenPreference, 0) == 1;
        return level;
    }
    engine::Log::Warning("The remembered graphics quality " + std::to_string(level) +
                         " is not a level (0 to " + std::to_string(levelCount - 1) +
                         "); the graphics device chooses");
    return -1;
}

int QualityManager::LevelForRenderer(std::string_view renderer) {
    std::string name(renderer);
    // std::tolower needs the unsigned char, as a negative char is undefined for it.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The headless renderer draws nothing: its runs keep the level their battles were
    // recorded at.
    if (name == "null") return 2;
    // Mesa's software rasterisers draw on the processor.
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "software"})
        if (Contains(name, software)) return 0;
    for (std::string_view discrete : {"geforce", "quadro", "rtx", "radeon rx", "radeon pro",
                                      "radeon hd", "radeon r9", "arc a", "firepro"})
        if (Contains(name, discrete)) return 2;
    return 1;
}

// Collects frame times until they add up to three seconds, then judges them by their median, so a
// single hitch does not count: one frame of 1 s among 125 of 16 ms still gives 16 ms. A level of 0
// has nothing below it and -1 means none is applied, so neither is watched.
bool QualityManager::WatchFrame(float seconds, bool loading) {
    GraphicsQuality& q = quality();
    // The headless renderer draws nothing: its frames tell nothing of the level.
    const bool drawn = engine::SystemInfo::GraphicsDeviceName() != "null";
    if (!drawn || loading || q.chosenByPlayer || q.QualituIndex <= 0 || !std::isfinite(seconds) ||
        seconds <= 0) {
        q.watchedFrames.clear();
        q.watchedSeconds = 0;
        return false;
    }
    q.watchedFrames.push_back(seconds);
    q.watchedSeconds += seconds;
    if (q.watchedSeconds < kFrameWatchSeconds) return false;
    std::vector<float>& frames = q.watchedFrames;
    const auto middle = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
    // Puts the middle value in its place without sorting the rest; the list holds at least the
    // frame just added.
    std::nth_element(frames.begin(), middle, frames.end());
    const float median = *middle;
    frames.clear();
    q.watchedSeconds = 0;
    if (median <= kSlowFrameSeconds) return false;
    // The level is above 0 here, so the result is 0 or 1. It is remembered as the game's choice,
    // which lets a later watch lower it again.
    const int lower = RowOf(q.QualituIndex) - 1;
    engine::Log::Info("Frames take " + std::to_string(static_cast<int>(median * 1000)) +
                      " ms: the graphics quality steps down to level " + std::to_string(lower));
    SetQuality(lower);
    Remember(lower, false);
    return true;
}

void QualityManager::SetsavedGraphicSetting() {
    ContextState& context = ContextState::current();
    int level = context.savedGraphicSetting;
    // SetQuality saves the level it applies in the context, so a later scene need not ask the
    // device again. Nothing is written to the preferences here.
    if (level < 0) {
        const std::string renderer = engine::SystemInfo::GraphicsDeviceName();
        level = LevelForRenderer(renderer);
        engine::Log::Info("Graphics quality " + std::to_string(level) + " for the renderer \"" +
                          renderer + "\"");
    }
    SetQuality(level);

    // Runs even if the level was already in force, because SetQuality's early return ends just
    // that call.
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
