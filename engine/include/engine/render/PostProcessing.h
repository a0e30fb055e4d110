#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

// The full-screen stages of a camera's post-processing, in the order they run.
enum class PostStage { AmbientOcclusion, MotionBlur, Bloom, Vignette, ColorGrading, Antialiasing };
inline constexpr int kPostStageCount = 6;
const char* PostStageName(PostStage stage);

// Which stages run: one profile shared by every camera that has a PostProcessLayer
// (a graphics quality level switches them). All off at start.
namespace PostProcessProfile {
bool IsOn(PostStage stage);
void SetOn(PostStage stage, bool on);

// The lens of the profile's depth of field. No stage draws it while `enabled` is false.
struct DepthOfField {
    bool enabled = false;
    float focusDistance = 10.0f;  // world units
    float aperture = 5.6f;        // f-stop
    float focalLength = 50.0f;    // millimetres
};
DepthOfField& depthOfField();

void Reset();
}  // namespace PostProcessProfile

// Post-processing of the camera on the same object: the profile's stages with this
// camera's strengths. Colour grading uses RenderSettings' lookup table; a neutral or
// missing table costs nothing. Where the only stage left is colour grading, the
// scene's shaders grade as they draw and no full-screen pass runs.
class PostProcessLayer : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~PostProcessLayer() override;

    float aoRadius = 0.5f;  // world units
    float aoIntensity = 0.7f;
    float motionBlurStrength = 0.6f;  // share of the camera's motion over one frame
    float bloomThreshold = 1.3f;      // luminance where bloom starts (frames keep colours past 1)
    float bloomIntensity = 2.5f;
    float vignetteIntensity = 0.45f;  // darkening at the corners, 0-1

    // The camera's view-projection at its last post-processed frame (motion blur).
    Matrix4x4 previousViewProjection;
    bool hasPrevious = false;

    void CopyAuthored(const Component& source) override;
    // The enabled layer on that object, or null.
    static PostProcessLayer* On(const GameObject* object);
};

// The motion blur's strength for a frame that took `frameSeconds`: `strength` for a frame
// of kMotionBlurExposure or shorter, in proportion less for a longer one. The blur then
// spans the same short exposure at any frame rate, so a slow frame never smears the
// screen with the whole of its motion.
inline constexpr float kMotionBlurExposure = 1.0f / 60.0f;
float MotionBlurStrength(float strength, float frameSeconds);

// A screen pass of the camera on the same object: the frame is drawn into `source`
// and the effect writes `destination` (null: the camera's own target). Effects run
// before the post-processing stages, in the order they were enabled.
class ImageEffect : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~ImageEffect() override;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
    static const std::vector<ImageEffect*>& All();
};

namespace Graphics {
// Draws `source` through pass `pass` of the material's screen shader into
// `destination` (null: the target of the camera being drawn).
void Blit(RenderTexture& source, RenderTexture* destination, Material& material, int pass = 0);
}  // namespace Graphics

// Colour lookup tables as 2D strips: `size` slices of size x size side by side
// (blue picks the slice, red runs along x, green up y).
namespace ColorLookup {
std::shared_ptr<Texture> Neutral(int size = 16);
// Reads an Adobe ".cube" 3D table (LUT_3D_SIZE 2-64); null with `error` set when it cannot.
std::shared_ptr<Texture> LoadCube(const std::string& path, std::string& error);
// Within half a step of 8 bits of the neutral table everywhere.
bool IsNeutral(const Texture& strip);
}  // namespace ColorLookup

}  // namespace engine
