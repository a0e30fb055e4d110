#pragma once

namespace engine {

// The drawing surface: the window's size in pixels, or the virtual 1280x720
// screen headless. Each engine has its own, from these start values.
namespace Screen {
int width();
int height();
bool fullScreen();
void SetFullScreen(bool value);
// Frames per second the loop aims for (-1: as fast as the display allows).
int targetFrameRate();
void SetTargetFrameRate(int fps);
bool vSync();
void SetVSync(bool value);
// Set by the render backend.
void SetSize(int width, int height);
}  // namespace Screen

// Graphics quality presets 0 (low) to 2 (high): 0 draws no shadows, 1 a
// 1024-texel shadow map, 2 a 2048-texel one with soft edges.
namespace QualitySettings {
int qualityLevel();
void SetQualityLevel(int level);
int levelCount();
int antiAliasing();
void SetAntiAliasing(int samples);
}  // namespace QualitySettings

}  // namespace engine
