// Frame cost of a battle-sized scene: 200 composite units (10 parts each, 35
// kinds) with a shadowing sun, at 1280x720. Under Mesa's software renderer the
// thread count matters: run once with LP_NUM_THREADS=2 and once without.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

constexpr int kUnits = 200, kParts = 10, kKinds = 35;

void BuildBattle(bool shadows) {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 22, -30});
    cam->transform()->LookAt({0, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 55;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = shadows ? LightShadows::Soft : LightShadows::None;

    auto groundMat = std::make_shared<Material>();
    groundMat->SetColor({0.4f, 0.6f, 0.35f, 1});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetLocalScale({8, 1, 8});
    ground->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Plane));
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetSharedMaterial(groundMat);
    groundRenderer->castShadows = false;  // it only receives

    // Each kind: three materials (body, head, accent); part i uses one of four
    // primitives and one of the three materials, so every kind has 10 pairs.
    const Mesh::Primitive shapes[4] = {Mesh::Primitive::Box, Mesh::Primitive::Sphere,
                                       Mesh::Primitive::Capsule, Mesh::Primitive::Cylinder};
    std::vector<std::shared_ptr<Material>> mats;
    for (int k = 0; k < kKinds * 3; ++k) {
        auto m = std::make_shared<Material>();
        m->SetColor({0.3f + 0.02f * static_cast<float>(k % 30), 0.5f,
                     0.9f - 0.008f * static_cast<float>(k), 1});
        mats.push_back(m);
    }
    for (int u = 0; u < kUnits; ++u) {
        const int kind = u % kKinds;
        GameObject* unit = GameObject::Create("Unit");
        unit->transform()->SetPosition({static_cast<float>(u % 20) * 2.0f - 19.0f, 0,
                                        static_cast<float>(u / 20) * 2.5f - 11.0f});
        unit->transform()->SetEulerAngles({0, static_cast<float>(u * 37 % 360), 0});
        for (int p = 0; p < kParts; ++p) {
            GameObject* part = GameObject::Create("Part", unit->transform());
            part->transform()->SetLocalPosition({0.3f * static_cast<float>(p % 3 - 1),
                                                 0.3f + 0.15f * static_cast<float>(p),
                                                 0.2f * static_cast<float>(p % 2)});
            part->transform()->SetLocalScale({0.4f, 0.3f, 0.5f});
            part->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(shapes[p % 4]));
            part->AddComponent<MeshRenderer>()->SetSharedMaterial(
                mats[static_cast<size_t>(kind * 3 + p % 3)]);
        }
    }
}

void Report(benchmark::State& state, const RenderSystem& r) {
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["shadowDrawCalls"] = r.stats().shadowDrawCalls;
    state.counters["instances"] = r.stats().instances;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default"));
}

void BM_Frame200UnitsWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    RenderOptions options;
    options.vsync = false;
    options.targetFrameRate = -1;
    options.hidden = true;
    std::string error = render::Install(engine, options);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(1)));
    BuildBattle(state.range(0) != 0);
    engine.RunFrames(3);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    Report(state, *render::Get());
}
// Arguments: the sun casts shadows (1) or not (0), and the quality level (no
// shadows at 0, a 1024 map at 1, a soft 2048 map at 2).
BENCHMARK(BM_Frame200UnitsWindow)
    ->Args({1, 2})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The same frame headless: the cost of collecting and batching alone.
void BM_Frame200UnitsHeadless(benchmark::State& state) {
    Engine engine;
    RenderOptions options;
    options.headless = true;
    render::Install(engine, options);
    BuildBattle(true);
    engine.RunFrames(3);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    Report(state, *render::Get());
}
BENCHMARK(BM_Frame200UnitsHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
