#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/PostProcessing.h"

namespace engine {

class Camera;
class Window;
class RenderTexture;
class Material;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // scene draws of every camera, shadow pass excluded
    int shadowDrawCalls = 0;
    int instances = 0;  // mesh instances drawn
    long long triangles = 0;
    int particles = 0;
    int overlayItems = 0;
    int fullScreenPasses = 0;  // screen effects and post-processing
};

// What one camera's post-processing did in the last frame.
struct PostChainRecord {
    std::string camera;             // the camera's object name
    std::vector<PostStage> stages;  // the stages that ran, in order
    // Colour grading done by the scene's shaders as they drew (no full-screen pass).
    bool gradingInScene = false;
    // Every full-screen pass, "shader#pass" ("Hidden/Bloom#1"), effects' included.
    std::vector<std::string> passes;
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
    // What Graphics::Blit does: one screen pass, while a camera's effects run.
    virtual void Blit(RenderTexture& source, RenderTexture* destination, Material& material,
                      int pass) = 0;
    // The post-processing of every camera that had some, last frame.
    const std::vector<PostChainRecord>& postChain() const { return postChain_; }

  protected:
    RenderStats stats_;
    bool captureRequested_ = false;
    std::string capturePath_;
    PixelImage capture_;
    std::vector<PostChainRecord> postChain_;
};

namespace render {
// Adds the renderer to the engine: a window with OpenGL, or the headless one.
// Returns an error text (and installs nothing) when no display can be opened.
std::string Install(Engine& engine, const RenderOptions& options);
// The engine's renderer, or null.
RenderSystem* Get();
}  // namespace render

}  // namespace engine
