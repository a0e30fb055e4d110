// The cost of the loop itself: Update dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Idle : public Behaviour {};

// One frame with N behaviours that each do a trivial Update.
void BM_UpdateDispatch(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("t")->AddComponent<Ticker>();
    engine.Frame(0.0);
    for (auto _ : state) engine.Frame(0.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

Routine WaitLoop(float seconds) {
    for (;;) co_await WaitForSeconds{seconds};
}
Routine FrameLoop() {
    for (;;) co_await NextFrame{};
}

// One frame with N routines waiting: every one resumes each frame (NextFrame),
// or none does yet (a long WaitForSeconds), which is the cost of checking them.
void BM_RoutineResume(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Idle>();
    const bool resumeAll = state.range(1) != 0;
    for (int i = 0; i < state.range(0); ++i)
        host->StartCoroutine(resumeAll ? FrameLoop() : WaitLoop(1e9f));
    engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Args({10000, 1})->Args({10000, 0})->ArgNames({"routines", "resume"});

}  // namespace

BENCHMARK_MAIN();
