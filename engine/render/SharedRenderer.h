#pragma once

#include <memory>
#include <vector>

#include "RenderQueue.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSystem.h"

namespace engine::detail {

// Where a backend draws a camera's scene.
struct SceneTarget {
    // Null: the camera's own target (its texture or the screen).
    RenderTexture* texture = nullptr;
    // A colour grading strip the scene's shaders apply as they draw (null: none).
    const Texture* gradeLookup = nullptr;
};

// The frame work both backends share: which cameras draw what, the counters,
// the post-processing chain (as screen passes the backend draws), the 3D labels
// turned into overlay text, and the timed screenshot. A backend only turns the
// queues, the passes and the overlay into pixels.
class SharedRenderer : public RenderSystem {
  public:
    explicit SharedRenderer(const RenderOptions& options);
    void OnRender() override;
    void OnGUIBegin() override;
    void OnGUIEnd() override;
    void OnFrameEnd() override;
    void RenderCamera(Camera& camera) override;
    void Blit(RenderTexture& source, RenderTexture* destination, Material& material,
              int pass) override;

  protected:
    virtual void DrawCamera(const Camera& camera, const CameraQueue& queue,
                            const SceneTarget& target) = 0;
    // One screen pass into `destination` (null: the screen, at `screenW` x `screenH`).
    virtual void DrawBlit(RenderTexture& source, RenderTexture* destination,
                          const Material& material, int pass, int screenW, int screenH) = 0;
    virtual void DrawOverlay() = 0;
    // Present the frame; copy its pixels into capture_ first when asked.
    virtual void FinishFrame(bool capture) = 0;

    RenderOptions options_;
    long long frames_ = 0;

  private:
    struct PostPlan {
        PostProcessLayer* layer = nullptr;
        std::vector<ImageEffect*> effects;
        std::vector<PostStage> stages;
        std::shared_ptr<Texture> lookup;
        bool gradeInScene = false;
        bool fullScreen() const { return !effects.empty() || !stages.empty(); }
        bool Has(PostStage s) const;
    };
    PostPlan Plan(const Camera& camera);
    void Draw(Camera& camera, const CameraQueue& queue);
    void RunChain(const Camera& camera, const PostPlan& plan,
                  const std::shared_ptr<RenderTexture>& scene);
    bool IsNeutralLookup(const Texture& strip);
    void AddLabels(const Camera& camera, const CameraQueue& queue);

    CameraQueue queue_;
    std::vector<std::pair<const Camera*, std::vector<const TextMesh*>>> labels_;
    // The camera whose effects are running (Blit's null destination is its target).
    const Camera* blitCamera_ = nullptr;
    PostChainRecord* record_ = nullptr;
    Material ao_, motionBlur_, bloom_, uber_;
    uint64_t neutralId_ = 0;
    uint32_t neutralVersion_ = 0;
    bool neutral_ = false;
};

}  // namespace engine::detail
