/*
 * Draws two pencil-like looks: a two-pass screen effect over the camera's picture, and a swap of a
 * mesh's materials for sketch copies. Demo ties them together: Start has each Sketch it finds
 * record its renderer and materials, and Update passes the switches and look values down every
 * frame. The record must come before the first swap, because DisableSketch puts it back and the
 * copies take their textures from it.
 */
#include "render/ScreenLooks.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"

namespace zarnoth {

namespace {

// Paper grain: the same pattern every run, without touching the game's random numbers.
std::shared_ptr<engine::Texture> MakeGrain() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    texture->name = "pencil grain";
    uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A xorshift step. Each of the three lines can be undone, so a state that starts
            // non-zero never becomes zero, where it would stick and leave the rest of the texture
            // black.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The low 16 bits become a grey from 0 to 1 inclusive: 0x8000 gives about 0.5 and
            // 0xFFFF gives 1.
            const float v = static_cast<float>(state & 0xFFFFu) / 65535.0f;
            texture->SetPixel(x, y, {v, v, v, 1});
        }
    texture->Apply();
    return texture;
}

}  // namespace

void PencilContourEffect::Awake() {
    if (!m_Mat)
        m_Mat = std::make_shared<engine::Material>(engine::Shader::Find("Hidden/PencilContour"));
    if (!m_NoiseTex) m_NoiseTex = MakeGrain();
}

bool PencilContourEffect::Refused() {
    if (engine::SystemInfo::supportsImageEffects()) return false;
    SetEnabled(false);
    return true;
}

void PencilContourEffect::Start() {
    Refused();
}

void PencilContourEffect::OnEnable() {
    if (Refused()) return;
    ImageEffect::OnEnable();
    // The edges also follow depth, so the camera keeps its depth for the passes.
    if (auto* camera = GetComponent<engine::Camera>())
        camera->depthTextureMode |= engine::kDepthTextureDepth;
}

void PencilContourEffect::OnRenderImage(engine::RenderTexture& source,
                                        engine::RenderTexture* destination) {
    engine::Material& m = *m_Mat;
    m.SetTexture("_NoiseTex", m_NoiseTex);
    m.SetFloat("_EdgeOnly", m_EdgesOnly);
    m.SetFloat("_ErrorPeriod", m_ErrorPeriod);
    m.SetFloat("_ErrorRange", m_ErrorRange);
    m.SetFloat("_NoiseAmount", m_NoiseAmount);
    m.SetFloat("_SampleDistance", m_SampleDistance);
    m.SetColor("_EdgeColor", m_EdgeColor);
    m.SetColor("_BackgroundColor", m_BackgroundColor);
    auto edges = engine::RenderTexture::GetTemporary(source.width(), source.height(), 0);
    engine::Graphics::Blit(source, edges.get(), m, 0);
    m.SetTexture("_EdgeTex", edges);
    engine::Graphics::Blit(source, destination, m, 1);
    // The material lets go of the temporary texture before it is handed back, so it keeps no hold
    // on one that may be reused for something else.
    m.SetTexture("_EdgeTex", nullptr);
    engine::RenderTexture::ReleaseTemporary(edges);
}

void Sketch::Awake() {
    if (!m_MatSketch)
        m_MatSketch = std::make_shared<engine::Material>(engine::Shader::Find("Sketch"));
}

bool Sketch::HasRenderer() {
    if (m_Rd) return true;
    if (!warned_)
        engine::Log::Error("Sketch on \"" + gameObject()->name() +
                           "\": no renderer (BackupMaterials was not called or found none)");
    warned_ = true;
    return false;
}

void Sketch::BackupMaterials() {
    m_Rd = GetComponent<engine::MeshRenderer>();
    if (!m_Rd) {
        HasRenderer();
        return;
    }
    // Holds pointers to the original materials, not copies, so DisableSketch gives back the very
    // same objects. Calling this while the sketch copies are on would record those instead.
    m_BackupMaterials = m_Rd->sharedMaterials();
}

void Sketch::EnableSketch() {
    if (!HasRenderer()) return;
    // One copy per slot: each keeps the texture placement of the material it stands for.
    std::vector<std::shared_ptr<engine::Material>> swapped;
    for (size_t i = 0; i < m_Rd->sharedMaterials().size(); ++i)
        swapped.push_back(std::make_shared<engine::Material>(*m_MatSketch));
    // The copies still carry the template's colours and texture here; UpdateSketchParameters fills
    // them in, which Demo does later in the same Update.
    m_Rd->SetSharedMaterials(std::move(swapped));
}

void Sketch::DisableSketch() {
    if (!HasRenderer()) return;
    m_Rd->SetSharedMaterials(m_BackupMaterials);
}

void Sketch::UpdateSketchParameters() {
    if (!HasRenderer()) return;
    const auto& materials = m_Rd->sharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i) {
        engine::Material& m = *materials[i];
        m.SetColor("_SketchColor", m_SketchColor);
        m.SetColor("_OutlineColor", m_OutlineColor);
        m.SetFloat("_OutlineWidth", m_OutlineWidth);
        m.SetFloat("_ExpandFactor", m_ExpandFactor);
        // Slots match by index: copy 1 takes its texture from original 1. A slot beyond the
        // backup, or with a null entry there, keeps the texture it has.
        if (i < m_BackupMaterials.size() && m_BackupMaterials[i]) {
            const engine::Material& original = *m_BackupMaterials[i];
            m.SetMainTexture(original.mainTexture());
            m.SetTextureOffset("_MainTex", original.GetTextureOffset("_MainTex"));
            m.SetTextureScale("_MainTex", original.GetTextureScale("_MainTex"));
        }
    }
}

void Sketch::SetMaterialsFloat(const std::string& name, float value) {
    if (!HasRenderer()) return;
    for (const auto& m : m_Rd->sharedMaterials()) m->SetFloat(name, value);
}

void Demo::Start() {
    engine::QualitySettings::SetAntiAliasing(8);
    m_Sketchs.clear();
    for (Sketch* s : engine::FindObjectsOfType<Sketch>()) {
        s->BackupMaterials();
        m_Sketchs.emplace_back(s);
    }
}

void Demo::Update() {
    if (m_PencilContourFx) m_PencilContourFx->SetEnabled(m_PencilContour);
    // Swaps only when the switch differs from what was last applied; otherwise new copies would be
    // made every frame.
    if (m_SketchEnable != sketchApplied) {
        for (auto& s : m_Sketchs) {
            if (!s) continue;
            if (m_SketchEnable)
                s->EnableSketch();
            else
                s->DisableSketch();
        }
        sketchApplied = m_SketchEnable;
    }
    for (auto& s : m_Sketchs) {
        if (!s) continue;
        s->UpdateSketchParameters();
        // Must follow UpdateSketchParameters, which has just written m_OutlineWidth, 0.2 by
        // default. The 0 wins while the contour is on, and the first frame after it goes off
        // brings 0.2 back.
        if (m_PencilContour) s->SetMaterialsFloat("_OutlineWidth", 0);
        s->SetMaterialsFloat("_Tile", m_SketchTile);
    }
}

void ParticleTest::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::T)) return;
    if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->Stop();
}

}  // namespace zarnoth
