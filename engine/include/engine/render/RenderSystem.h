#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Window;
class RenderTexture;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // scene draws of every camera, shadow pass excluded
    int shadowDrawCalls = 0;
    int instances = 0;  // mesh instances drawn
    long long triangles = 0;
    int particles = 0;
    int overlayItems = 0;
};

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    bool empty() const { return rgba.empty(); }
};

// Writes an image as PNG; false (and a log warning) when it cannot.
bool WritePng(const std::string& path, const PixelImage& image);

struct RenderOptions {
    bool headless = false;
    std::string title = "Zarnoth";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int targetFrameRate = 60;
    // Writes the last frame to this PNG at frame `screenshotFrame` (1-based; 0: off).
    std::string screenshotPath;
    long long screenshotFrame = 0;
    // Keep the window hidden (tests, screenshots).
    bool hidden = false;
    // Headless, still build each frame's draw lists (stats, 3D labels, the GUI record);
    // off where nobody looks at frames at all (the battle simulator).
    bool headlessFrames = true;
};

// The renderer: draws every enabled camera after LateUpdate and the GUI overlay
// after the behaviours' OnGUI. Both backends share the batching, so the stats
// are the same headless and in a window.
class RenderSystem : public EngineSystem {
  public:
    const RenderStats& stats() const { return stats_; }
    virtual bool hasWindow() const = 0;
    // The window (its event hook is where input reads SDL events), null headless.
    virtual Window* window() { return nullptr; }
    // Copies the next finished frame (its pixels, in a window) and, with a path,
    // writes it as PNG.
    void RequestCapture(std::string pngPath = {}) {
        captureRequested_ = true;
        capturePath_ = std::move(pngPath);
    }
    const PixelImage& lastCapture() const { return capture_; }
    virtual void RenderCamera(Camera& camera) = 0;
    // Pixels of a render texture (empty headless).
    virtual PixelImage ReadPixels(const RenderTexture& texture) = 0;

  protected:
    RenderStats stats_;
    bool captureRequested_ = false;
    std::string capturePath_;
    PixelImage capture_;
};

namespace render {
// Adds the renderer to the engine: a window with OpenGL, or the headless one.
// Returns an error text (and installs nothing) when no display can be opened.
std::string Install(Engine& engine, const RenderOptions& options);
// The engine's renderer, or null.
RenderSystem* Get();
}  // namespace render

}  // namespace engine
