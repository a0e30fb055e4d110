#pragma once

#include <vector>

#include "RenderQueue.h"
#include "engine/render/RenderSystem.h"

namespace engine::detail {

// The frame work both backends share: which cameras draw what, the counters,
// the 3D labels turned into overlay text, and the timed screenshot. A backend
// only turns the queues and the overlay into pixels.
class SharedRenderer : public RenderSystem {
  public:
    explicit SharedRenderer(const RenderOptions& options) : options_(options) {}
    void OnRender() override;
    void OnGUIBegin() override;
    void OnGUIEnd() override;
    void OnFrameEnd() override;
    void RenderCamera(Camera& camera) override;

  protected:
    virtual void DrawCamera(const Camera& camera, const CameraQueue& queue) = 0;
    virtual void DrawOverlay() = 0;
    // Present the frame; copy its pixels into capture_ first when asked.
    virtual void FinishFrame(bool capture) = 0;

    RenderOptions options_;
    long long frames_ = 0;

  private:
    void AddLabels(const Camera& camera, const CameraQueue& queue);
    CameraQueue queue_;
    std::vector<std::pair<const Camera*, std::vector<const TextMesh*>>> labels_;
};

}  // namespace engine::detail
