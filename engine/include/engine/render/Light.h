#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

// The sun: a directional light shining along its object's forward axis. The
// brightest enabled one lights the scene and casts the shadow map.
class Light : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;
    void CopyAuthored(const Component& source) override;

    static const std::vector<Light*>& All();
    // The light that lights the scene, or null.
    static Light* Sun();
};

enum class FogMode { Linear, Exponential };

// Scene-wide look: ambient light, fog and the sky gradient. Each engine has its own,
// from these start values.
struct RenderSettings {
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Exponential;
    Color fogColor{0.6f, 0.7f, 0.8f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 20.0f;
    float fogEndDistance = 150.0f;
    Color skyTopColor{0.25f, 0.45f, 0.8f, 1};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1};
    Color skyGroundColor{0.35f, 0.33f, 0.3f, 1};
    // How far from the camera shadows are drawn.
    float shadowDistance = 60.0f;
    // Colour grading strip (ColorLookup); null: neutral.
    std::shared_ptr<Texture> colorLookup;

    static RenderSettings& Current();
    static void Reset();
};

}  // namespace engine
