#pragma once

#include <array>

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

// The preference that remembers the quality level chosen on the settings slider.
inline constexpr const char* kQualityPreference = "graphicQuality";

// The graphics quality of a run. One per game session.
struct GraphicsQuality {
    // The level in force, -1 until one is applied.
    int QualituIndex = -1;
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

    // Bound to the slider's value change: moves the level one step towards the slider.
    // The player's choice is remembered for the next start.
    void updateSlider();

    // The level the player chose at an earlier start, or -1 when none (or a bad value)
    // is remembered.
    static int RememberedLevel();

    // A scene's start: applies the level the context state keeps (-1: one for the graphics
    // device) and clears the run's units, messages, pause and fight flags.
    static void SetsavedGraphicSetting();

    void Start() override;
};

}  // namespace zarnoth
