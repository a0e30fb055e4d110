// Pose evaluation of a battle's worth of units: 500 units of 10 animated parts, each
// part with position and rotation curves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr int kParts = 10;

std::string PartPath(int part) {
    // A torso with the other nine parts under it.
    return part == 0 ? "Torso" : "Torso/Part" + std::to_string(part);
}

// A one-second loop with smooth five-key curves on every part's position and Euler angles.
AnimationClipPtr MakeClip(const std::string& name, float phase) {
    auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    const AnimatedProperty props[] = {
        AnimatedProperty::LocalPositionX, AnimatedProperty::LocalPositionY,
        AnimatedProperty::LocalPositionZ, AnimatedProperty::LocalEulerX,
        AnimatedProperty::LocalEulerY,    AnimatedProperty::LocalEulerZ};
    for (int p = 0; p < kParts; ++p)
        for (int i = 0; i < 6; ++i) {
            const float a = (i < 3 ? 0.1f : 20.0f) * (1 + p % 3);
            const float o = phase + 0.1f * i;
            clip->SetCurve(PartPath(p), props[i],
                           AnimationCurve::Smooth(
                               {{0, 0}, {0.25f, a + o}, {0.5f, 0}, {0.75f, -a - o}, {1, 0}}));
        }
    return clip;
}

struct Battle {
    Engine engine;
    AnimationSystem* system = animation::Install(engine);
    std::vector<Animation*> units;

    explicit Battle(int count) {
        auto idle = MakeClip("idle", 0);
        auto walk = MakeClip("walk", 0.3f);
        for (int u = 0; u < count; ++u) {
            auto* root = GameObject::Create("Unit");
            auto* torso = GameObject::Create("Torso", root->transform());
            for (int p = 1; p < kParts; ++p)
                GameObject::Create("Part" + std::to_string(p), torso->transform());
            auto* a = root->AddComponent<Animation>();
            a->AddClip(idle);
            a->AddClip(walk);
            a->Play("walk");
            (*a)["walk"]->SetTime(0.013f * u);  // units out of step, as in a battle
            units.push_back(a);
        }
        system->Advance(1 / 60.0f);  // binds every unit once
    }
};

// One frame: every unit plays one clip.
void BM_PoseOneClip(benchmark::State& state) {
    Log::SetConsole(false);
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) battle.system->Advance(1 / 60.0f);
    state.counters["parts"] = static_cast<double>(state.range(0) * kParts);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoseOneClip)->Arg(500)->ArgName("units")->Unit(benchmark::kMicrosecond);

// One frame with every unit half-way through a cross-fade: two clips blended per part.
void BM_PoseCrossFading(benchmark::State& state) {
    Log::SetConsole(false);
    Battle battle(static_cast<int>(state.range(0)));
    for (Animation* a : battle.units) {
        for (const char* name : {"idle", "walk"}) {
            AnimationState* s = (*a)[name];
            s->SetEnabled(true);
            s->SetWeight(0.5f);
        }
    }
    for (auto _ : state) battle.system->Advance(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoseCrossFading)->Arg(500)->ArgName("units")->Unit(benchmark::kMicrosecond);

// Binding cost: every unit resolves its paths again and evaluates once.
void BM_RebindAndPose(benchmark::State& state) {
    Log::SetConsole(false);
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Animation* a : battle.units) a->Rebind();
        battle.system->Advance(1 / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebindAndPose)->Arg(500)->ArgName("units")->Unit(benchmark::kMicrosecond);

// Culled units: states advance, no pose is evaluated.
void BM_AllCulled(benchmark::State& state) {
    Log::SetConsole(false);
    Battle battle(static_cast<int>(state.range(0)));
    for (Animation* a : battle.units) a->SetCullingType(AnimationCullingType::BasedOnRenderers);
    battle.system->SetVisibilityTest([](const GameObject&) { return false; });
    for (auto _ : state) battle.system->Advance(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AllCulled)->Arg(500)->ArgName("units")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
