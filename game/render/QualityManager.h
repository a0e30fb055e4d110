#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace zarnoth {

// What one graphics quality level turns on: the engine's preset, the stages of the
// post-processing profile every main camera's layer runs (the layer itself is on at
// every level) and the animation LOD distance.
struct QualityLevelSettings {
    int engineQualityLevel;
    bool antialiasing;
    bool ambientOcclusion;
    bool motionBlur;
    bool bloom;
    bool vignette;
    bool colorGrading;
    float lodDistance;
};

inline constexpr std::array<QualityLevelSettings, 3> kQualityLevels = {{
    // level  AA     AO     blur   bloom  vignette grading LOD
    {0, false, false, false, false, false, true, 10},
    {1, false, false, true, true, true, true, 16},
    {2, true, true, true, true, true, true, 25},
}};

// The preference that remembers the quality level in force: chosen on the settings slider,
// or by the game for the machine.
inline constexpr const char* kQualityPreference = "graphicQuality";
// The preference that says the player chose the remembered level; the game then never lowers it.
inline constexpr const char* kQualityChosenPreference = "graphicQualityChosen";

// Frames slower than this, as the median of a watch, step the level down.
inline constexpr float kSlowFrameSeconds = 0.040f;
// Unscaled seconds of frames one watch collects.
inline constexpr float kFrameWatchSeconds = 3.0f;

// The graphics quality of a run. One per game session.
struct GraphicsQuality {
    // The level in force, -1 until one is applied.
    int QualituIndex = -1;
    // The player chose the level in force (on the slider, now or at an earlier start).
    bool chosenByPlayer = false;
    // The frame times of the watch under way, in unscaled seconds.
    std::vector<float> watchedFrames;
    float watchedSeconds = 0;
};

// The graphics quality switch and its settings slider.
class QualityManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> slider;

    static constexpr int levelCount = 3;

    // The graphics quality of the session the running engine belongs to.
    static GraphicsQuality& quality();

    // Applies a level: 0 low, 1 medium, anything else high (and that value is what the
    // game context keeps as its saved setting). The level in force again does nothing.
    static void SetQuality(int qualituindex);

    // Bound to the slider's value change: the slider runs from 0 to the highest level in
    // whole steps, and the level under the thumb is applied, shown and remembered for the
    // next start as the player's choice.
    void updateSlider();

    // The level remembered from an earlier start, or -1 when none (or a bad value) is.
    static int RememberedLevel();

    // The level a first start gives a graphics device by its renderer's name (GL_RENDERER):
    // low for a software renderer, high for a discrete card (and the headless renderer,
    // which draws nothing), medium for integrated graphics and any name it does not know. The frame
    // watch lowers it where the machine cannot hold it.
    static int LevelForRenderer(std::string_view renderer);

    // One drawn frame of `seconds` (unscaled). While the game chose the level in force, a
    // watch of kFrameWatchSeconds whose median frame is slower than kSlowFrameSeconds
    // applies the next level down and remembers it. Frames during loading count for nothing
    // and start the watch afresh; the headless renderer's frames are not watched. True when
    // it stepped down.
    static bool WatchFrame(float seconds, bool loading);

    // A scene's start: applies the level the context state keeps (-1: one for the graphics
    // device) and clears the run's units, messages, pause and fight flags.
    static void SetsavedGraphicSetting();

    void Start() override;
    // The slider shows the level in force each time the settings show.
    void OnEnable() override;

  private:
    void ShowLevel();
};

}  // namespace zarnoth
