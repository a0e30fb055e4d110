#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderer.h"

namespace zarnoth {

// A pencil drawing of the camera's frame: edges found in pass 0 into "_EdgeTex",
// then drawn over the frame (or over plain paper) with wobble and grain in pass 1.
class PencilContourEffect : public engine::ImageEffect {
  public:
    // Made on first use when the scene gives none: the "Hidden/PencilContour" shader and
    // a grain texture.
    std::shared_ptr<engine::Material> m_Mat;
    std::shared_ptr<engine::Texture> m_NoiseTex;
    float m_ErrorPeriod = 25;
    float m_ErrorRange = 0.0015f;
    float m_NoiseAmount = 0.02f;
    float m_EdgesOnly = 0;
    float m_SampleDistance = 1;
    engine::Color m_EdgeColor = engine::Color::black();
    engine::Color m_BackgroundColor = engine::Color::white();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;

  private:
    // Without screen effects on this device the effect keeps itself off.
    bool Refused();
};

// The sketch look of one rendered object: its materials swapped for hatching with an
// outline, and back.
class Sketch : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> m_MatSketch;
    engine::Color m_SketchColor = engine::Color::black();
    engine::Color m_OutlineColor = engine::Color::black();
    float m_OutlineWidth = 0.2f;
    float m_ExpandFactor = 1;
    engine::Ref<engine::MeshRenderer> m_Rd;
    std::vector<std::shared_ptr<engine::Material>> m_BackupMaterials;

    void Awake() override;
    void BackupMaterials();
    void UpdateSketchParameters();
    void SetMaterialsFloat(const std::string& name, float value);
    void EnableSketch();
    void DisableSketch();

  private:
    // False (and an error logged once) before BackupMaterials found a renderer.
    bool HasRenderer();
    bool warned_ = false;
};

// Drives the sketch look of every Sketch in the scene and the camera's pencil contour.
class Demo : public engine::Behaviour {
  public:
    bool m_SketchEnable = false;
    float m_SketchTile = 5;
    engine::Ref<PencilContourEffect> m_PencilContourFx;
    bool m_PencilContour = false;
    std::vector<engine::Ref<Sketch>> m_Sketchs;
    bool sketchApplied = false;

    void Start() override;
    void Update() override;
};

// Stops its object's particle system when T goes down.
class ParticleTest : public engine::Behaviour {
  public:
    void Update() override;
};

}  // namespace zarnoth
