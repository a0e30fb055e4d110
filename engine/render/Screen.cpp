/*
 * Holds the display and quality settings of a run behind static accessors. They share one struct
 * that S() fetches from the current engine, so an engine must be current before they are used. The
 * numeric setters bring values into range before storing them.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// The screen of a run (a headless run has its own virtual one).
struct ScreenState {
    int width = 1280, height = 720;
    bool fullScreen = false;
    int targetFrameRate = -1;
    bool vSync = true;
    int quality = 2;
    int antiAliasing = 0;
};
ScreenState& S() {
    return Engine::Current().RunState<ScreenState>();
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
void Screen::SetFullScreen(bool value) {
    S().fullScreen = value;
}
int Screen::targetFrameRate() {
    return S().targetFrameRate;
}
void Screen::SetTargetFrameRate(int fps) {
    // Zero and negative rates become -1, and 5000 becomes 1000.
    S().targetFrameRate = fps <= 0 ? -1 : std::min(fps, 1000);
}
bool Screen::vSync() {
    return S().vSync;
}
void Screen::SetVSync(bool value) {
    S().vSync = value;
}
void Screen::SetSize(int width, int height) {
    // Neither side can be zero, so dividing by them is valid.
    S().width = std::max(width, 1);
    S().height = std::max(height, 1);
}

int QualitySettings::qualityLevel() {
    return S().quality;
}
void QualitySettings::SetQualityLevel(int level) {
    S().quality = std::clamp(level, 0, levelCount() - 1);
}
int QualitySettings::levelCount() {
    return 3;
}
int QualitySettings::antiAliasing() {
    return S().antiAliasing;
}
void QualitySettings::SetAntiAliasing(int samples) {
    // Rounds down to the next step: 6 gives 4, and 1 gives 0.
    S().antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

}  // namespace engine
