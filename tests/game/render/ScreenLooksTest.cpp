/*
 * Exercises the drawing looks laid over a scene: a camera effect that draws pencil contours, a
 * sketch look that swaps an object's materials, and a particle component driven by keys. Each test
 * builds its own objects on a headless renderer, runs frames with Step and then reads the result
 * from material parameters, the renderer's record of passes, component state or the captured log.
 * Demo ties the first two looks together: tests set its switches and step a frame before looking
 * at what it did to the effect and the materials.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/render/RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Install.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "render/ScreenLooks.h"

namespace {

using engine::GameObject;
using engine::Material;
using zarnoth::Demo;
using zarnoth::PencilContourEffect;
using zarnoth::Sketch;

class ScreenLooksTest : public render_test::HeadlessRenderTest {
  protected:
    // The object's name counts as well as its tag, because Passes picks out the camera's chain by
    // the name "Main Camera".
    static engine::Camera* MainCamera() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        return go->AddComponent<engine::Camera>();
    }

    // A box with two material slots, the second with its own texture placement.
    static GameObject* Box(const std::string& name) {
        auto* go = GameObject::Create(name);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Mesh::Shared(engine::Mesh::Primitive::Box));
        auto first = std::make_shared<Material>();
        auto second = std::make_shared<Material>();
        second->SetMainTexture(engine::Texture::White());
        // Offset and scale differ from the first slot's defaults, and x differs from y, so a swap
        // that dropped the placement, gave both slots the same one or mixed up the axes would
        // show.
        second->SetTextureOffset("_MainTex", {0.25f, 0.5f});
        second->SetTextureScale("_MainTex", {2, 3});
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({first, second});
        return go;
    }

    // The result is empty both when the camera has no chain entry and when its entry lists no
    // passes, so an empty list means no effect was recorded either way.
    static std::vector<std::string> Passes() {
        for (const auto& r : engine::render::Get()->postChain())
            if (r.camera == "Main Camera") return r.passes;
        return {};
    }
};

TEST_F(ScreenLooksTest, PencilContourDrawsEdgesThenTheCompositeWithItsParameters) {
    engine::Camera* camera = MainCamera();
    auto* fx = camera->gameObject()->AddComponent<PencilContourEffect>();
    // Only this field is set by the test; the other values expected below come from the effect
    // itself.
    fx->m_EdgesOnly = 1;
    Step(2);
    EXPECT_TRUE(fx->enabled());
    // The mode is a set of flags, so one bit is tested and others may be on as well.
    EXPECT_NE(camera->depthTextureMode & engine::kDepthTextureDepth, 0u);
    EXPECT_EQ(Passes(),
              (std::vector<std::string>{"Hidden/PencilContour#0", "Hidden/PencilContour#1"}));
    const Material& m = *fx->m_Mat;
    EXPECT_EQ(m.GetFloat("_EdgeOnly"), 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_ErrorPeriod"), 25);
    EXPECT_FLOAT_EQ(m.GetFloat("_ErrorRange"), 0.0015f);
    EXPECT_FLOAT_EQ(m.GetFloat("_NoiseAmount"), 0.02f);
    EXPECT_FLOAT_EQ(m.GetFloat("_SampleDistance"), 1);
    EXPECT_EQ(m.GetColor("_EdgeColor"), engine::Color::black());
    EXPECT_EQ(m.GetColor("_BackgroundColor"), engine::Color::white());
    EXPECT_EQ(m.GetTexture("_NoiseTex"), fx->m_NoiseTex);
}

TEST_F(ScreenLooksTest, PencilContourStaysOffWhereScreenEffectsAreUnsupported) {
    // Switched off before the effect is added, so the test holds whether support is looked up on
    // adding or at the first frame.
    engine::SystemInfo::SetSupportsImageEffects(false);
    engine::Camera* camera = MainCamera();
    auto* fx = camera->gameObject()->AddComponent<PencilContourEffect>();
    auto* demo = GameObject::Create("Demo")->AddComponent<Demo>();
    demo->m_PencilContourFx = fx;
    demo->m_PencilContour = true;
    Step(3);
    // The demo asks for it every frame; it still draws nothing.
    EXPECT_FALSE(fx->enabled());
    EXPECT_TRUE(Passes().empty());
    EXPECT_EQ(engine::render::Get()->stats().fullScreenPasses, 0);
}

TEST_F(ScreenLooksTest, DemoSwapsTheSketchLookInAndOutAndFollowsThePencilSwitch) {
    engine::Camera* camera = MainCamera();
    auto* fx = camera->gameObject()->AddComponent<PencilContourEffect>();
    GameObject* box = Box("Box");
    // A copy of the pointer list, taken before the swap. The last check compares against it, so it
    // asks for the very same material objects back and not for others that look alike.
    const auto originals = box->GetComponent<engine::MeshRenderer>()->sharedMaterials();
    auto* sketch = box->AddComponent<Sketch>();
    sketch->m_OutlineColor = {1, 0, 0, 1};
    auto* demo = GameObject::Create("Demo")->AddComponent<Demo>();
    demo->m_PencilContourFx = fx;
    demo->m_SketchEnable = true;
    Step();
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
    // Without a demo the effect runs by itself, as the first test shows; here the demo has turned
    // it off because m_PencilContour was left unset.
    EXPECT_FALSE(fx->enabled());
    ASSERT_EQ(demo->m_Sketchs.size(), 1u);
    EXPECT_TRUE(demo->sketchApplied);

    // This reference is read only until the next Step. After later frames the list is fetched
    // again, since the demo may have changed it.
    const auto& swapped = box->GetComponent<engine::MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(swapped.size(), 2u);
    for (const auto& m : swapped) {
        EXPECT_EQ(m->shader()->kind(), engine::Shader::Kind::Sketch);
        EXPECT_EQ(m->GetColor("_OutlineColor"), (engine::Color{1, 0, 0, 1}));
        EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 0.2f);
        EXPECT_FLOAT_EQ(m->GetFloat("_ExpandFactor"), 1);
        EXPECT_FLOAT_EQ(m->GetFloat("_Tile"), 5);
    }
    // Each slot keeps the texture placement of the material it stands for.
    EXPECT_EQ(swapped[1]->mainTexture(), engine::Texture::White());
    EXPECT_EQ(swapped[1]->GetTextureOffset("_MainTex"), (engine::Vector2{0.25f, 0.5f}));
    EXPECT_EQ(swapped[1]->GetTextureScale("_MainTex"), (engine::Vector2{2, 3}));
    EXPECT_EQ(swapped[0]->GetTextureScale("_MainTex"), (engine::Vector2{1, 1}));

    // With the pencil contour on, the outlines go (the contour draws them) and the
    // camera runs the effect.
    demo->m_PencilContour = true;
    // The sketch is already applied at this point, so _Tile going from 5 to 8 shows that a changed
    // setting reaches materials that are in place.
    demo->m_SketchTile = 8;
    Step(2);
    EXPECT_TRUE(fx->enabled());
    for (const auto& m : box->GetComponent<engine::MeshRenderer>()->sharedMaterials()) {
        EXPECT_EQ(m->GetFloat("_OutlineWidth"), 0);
        EXPECT_FLOAT_EQ(m->GetFloat("_Tile"), 8);
    }
    EXPECT_EQ(Passes().size(), 2u);

    // The pencil switch stays on, so turning off the sketch alone has to bring the materials back.
    demo->m_SketchEnable = false;
    Step();
    EXPECT_FALSE(demo->sketchApplied);
    EXPECT_EQ(box->GetComponent<engine::MeshRenderer>()->sharedMaterials(), originals);
}

TEST_F(ScreenLooksTest, SketchWithoutARendererLogsOnceAndDoesNothing) {
    auto* sketch = GameObject::Create("Empty")->AddComponent<Sketch>();
    // The calls are made directly with no frame run between them. A message for each call would
    // give a count of 3 below, so the first must silence the rest.
    sketch->BackupMaterials();
    sketch->EnableSketch();
    sketch->UpdateSketchParameters();
    const auto& log = engine::Log::Captured();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const engine::Log::Entry& e) {
                                return e.message.find("no renderer") != std::string::npos;
                            }),
              1);
    // SetMaterialsFloat reaches every current material.
    GameObject* box = Box("Box");
    auto* boxSketch = box->AddComponent<Sketch>();
    // EnableSketch is not called here, so the value is expected on the renderer's materials
    // without the sketch look being switched on.
    boxSketch->BackupMaterials();
    boxSketch->SetMaterialsFloat("_Tile", 3);
    for (const auto& m : box->GetComponent<engine::MeshRenderer>()->sharedMaterials())
        EXPECT_FLOAT_EQ(m->GetFloat("_Tile"), 3);
}

TEST_F(ScreenLooksTest, ParticleTestStopsItsSystemOnT) {
    engine::ScriptedInput keys(engine::input::Install(*engine));
    auto* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    go->AddComponent<zarnoth::ParticleTest>();
    ps->Play();
    Step();
    // Another key is tapped first while the system plays, which shows that the stop further down
    // comes from T and not from any key press or from a frame passing.
    keys.TapKey(engine::KeyCode::S);
    Step();
    EXPECT_TRUE(ps->isEmitting());
    keys.TapKey(engine::KeyCode::T);
    Step();
    EXPECT_FALSE(ps->isEmitting());
}

}  // namespace
