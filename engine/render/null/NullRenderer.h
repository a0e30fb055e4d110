#pragma once

#include "SharedRenderer.h"

namespace engine::detail {

// Headless: a virtual screen, queues, screen passes and overlay kept for inspection,
// no pixels.
class NullRenderer : public SharedRenderer {
  public:
    explicit NullRenderer(const RenderOptions& options);
    bool hasWindow() const override { return false; }
    PixelImage ReadPixels(const RenderTexture&) override { return {}; }
    void OnFrameBegin() override;
    void OnRender() override;

  protected:
    void DrawCamera(const Camera&, const CameraQueue&, const SceneTarget&) override {}
    void DrawBlit(RenderTexture&, RenderTexture*, const Material&, int, int, int) override {}
    void DrawOverlay() override {}
    void FinishFrame(bool) override { capture_ = {}; }

  private:
    bool buildFrames_;
};

}  // namespace engine::detail
