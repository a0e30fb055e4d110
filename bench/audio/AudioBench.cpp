// How fast the synthesiser renders the game's recipes, and what a frame of many
// playing sources costs the audio system.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"

namespace {

engine::SoundLibrary& Library() {
    static engine::SoundLibrary library =
        engine::SoundLibrary::LoadFolder(ZARNOTH_BENCH_SOUNDS_DIR);
    return library;
}

// Seconds of audio rendered per second of work appear as the "x_realtime" counter.
void BM_RenderRecipe(benchmark::State& state, const char* name) {
    double seconds = 0;
    for (auto _ : state) {
        auto clip = Library().Render(name);
        seconds += clip->length();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_RenderRecipe, menuSound, "menuSound")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderRecipe, battle_stampede, "battle_stampede")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderRecipe, die_mammal_roar, "die_mammal_roar")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RenderRecipe, hit_heavy, "hit_heavy")->Unit(benchmark::kMicrosecond);

void BM_RenderAllRecipes(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : Library().names())
            benchmark::DoNotOptimize(Library().Render(name));
}
BENCHMARK(BM_RenderAllRecipes)->Unit(benchmark::kMillisecond);

// One frame of the null audio system with N moving 3D sources (a big battle).
void BM_FrameWithSources(benchmark::State& state) {
    engine::Engine engine;
    engine::audio::Install(engine, true);
    auto clip = Library().Get("die_mammal_roar");
    engine::GameObject::Create("camera")->AddComponent<engine::AudioListener>();
    std::vector<engine::GameObject*> heads;
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = engine::GameObject::Create("head");
        auto* s = go->AddComponent<engine::AudioSource>();
        s->SetSpatialBlend(1);
        s->SetMinDistance(1.8f);
        s->SetMaxDistance(25);
        s->SetLoop(true);
        s->SetClip(clip);
        s->Play();
        heads.push_back(go);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < heads.size(); ++i)
            heads[i]->transform()->SetPosition(
                {std::sin(float(i + frame) * 0.01f) * 30, 0, float(i % 50)});
        engine.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameWithSources)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
