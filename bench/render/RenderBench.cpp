// Frame cost of a battle-sized scene: 200 composite units (10 parts each, 35
// kinds) with a shadowing sun, at 1280x720, at each graphics quality level (its
// shadows and post-processing, the desert's colour grading), beside a floor: the
// same field with the same number of cubes in one instanced draw and nothing else. The run ends
// with each frame's cost as a multiple of the floor's. Under Mesa's software renderer the thread
// count matters: run once with LP_NUM_THREADS=2 and once without.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "render/QualityManager.h"
#include "session/GameSession.h"

using namespace engine;

namespace {

constexpr int kUnits = 200, kParts = 10, kKinds = 35;

// The camera, the sun and the ground that the battle and the floor share.
void BuildField(bool shadows) {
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
}

void BuildBattle(bool shadows) {
    BuildField(shadows);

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
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default"));
}

// The window renderer (hidden, no frame pacing), or an error text.
std::string OpenWindow(Engine& engine) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderOptions options;
    options.vsync = false;
    options.targetFrameRate = -1;
    options.hidden = true;
    return render::Install(engine, options);
}

void BM_BattleAtQualityLevel(benchmark::State& state) {
    // The session holds the quality level in force; it outlives the engine's objects.
    zarnoth::GameSession session;
    Engine engine;
    session.Bind(engine);
    if (std::string error = OpenWindow(engine); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string error;
    RenderSettings::Current().colorLookup =
        ColorLookup::LoadCube((zarnoth::ContentDir() / "luts" / "desert.cube").string(), error);
    if (!RenderSettings::Current().colorLookup) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildBattle(true);
    Camera::main()->gameObject()->AddComponent<PostProcessLayer>();
    zarnoth::QualityManager::SetQuality(static_cast<int>(state.range(0)));
    engine.RunFrames(3);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    Report(state, *render::Get());
    state.counters["fullScreenPasses"] = render::Get()->stats().fullScreenPasses;
    RenderSettings::Reset();
    PostProcessProfile::Reset();
}
BENCHMARK(BM_BattleAtQualityLevel)
    ->ArgName("level")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The floor: the same field, camera and sun, with as many cubes as the battle has parts
// in one mesh and one material, so one instanced draw; no shadows, no post-processing,
// no grading.
void BM_InstancedCubeFloor(benchmark::State& state) {
    Engine engine;
    if (std::string error = OpenWindow(engine); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildField(false);
    auto mat = std::make_shared<Material>();
    mat->SetColor({0.6f, 0.5f, 0.4f, 1});
    const auto cube = Mesh::Shared(Mesh::Primitive::Box);
    for (int i = 0; i < kUnits * kParts; ++i) {
        GameObject* part = GameObject::Create("Cube");
        const int u = i / kParts, p = i % kParts;
        part->transform()->SetPosition(
            {static_cast<float>(u % 20) * 2.0f - 19.0f + 0.3f * static_cast<float>(p % 3 - 1),
             0.3f + 0.15f * static_cast<float>(p), static_cast<float>(u / 20) * 2.5f - 11.0f});
        part->transform()->SetLocalScale({0.4f, 0.3f, 0.5f});
        part->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        part->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    }
    engine.RunFrames(3);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    Report(state, *render::Get());
}
BENCHMARK(BM_InstancedCubeFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The usual console table, then every window frame as a multiple of the floor (the
// medians, with --benchmark_repetitions; on a busy machine add
// --benchmark_enable_random_interleaving=true so all of them share its moods).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                name.resize(name.size() - std::string("_median").size());
                medians_[name] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Iteration) {
                times_[name] = r.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, t] : medians_) times_[name] = t;
        double floor = 0;
        for (const auto& [name, t] : times_)
            if (name.find("InstancedCubeFloor") != std::string::npos) floor = t;
        if (floor <= 0) return;
        std::printf("\nFrame cost against the instanced-cube floor (%.2f ms):\n", floor);
        for (const auto& [name, t] : times_)
            if (name.find("BattleAtQualityLevel") != std::string::npos)
                std::printf("  %-60s %8.2f ms  %6.2fx\n", name.c_str(), t, t / floor);
    }

  private:
    std::map<std::string, double> times_, medians_;
};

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
