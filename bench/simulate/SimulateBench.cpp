// Whole headless battles as `zarnoth simulate` plays them: N units of the player against
// one wave of N on the desert map, mixed species, fixed seed. One iteration is one battle
// from the game's start to the result, or to 120 game seconds of fighting; the counters give the
// game seconds fought and the simulation speed (game seconds per wall second of fighting).
#include <benchmark/benchmark.h>

#include <string>

#include "BattleOptions.h"
#include "BattleRunner.h"
#include "engine/core/Log.h"

namespace {

std::string Army(int n, const char* species) {
    return std::string(species) + "*" + std::to_string(n);
}

void BM_SimulateBattle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    zarnoth_commands::BattleOptions options;
    std::string error;
    // Half of each side of one species, half of another, so elements matter.
    if (!zarnoth_commands::ParseArmy(Army(n / 2, "fox/wolf") + "," + Army(n - n / 2, "deer/crow"),
                                     options.ally, error) ||
        !zarnoth_commands::ParseArmy(
            Army(n / 2, "boar/snake") + "," + Army(n - n / 2, "goat/goose"),
            options.waves.emplace_back().enemyAnimals, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    options.waves.back().enemyDeployment = zarnoth::ArmyPlaceType::standard;
    options.seed = 1;
    options.logLevel = "off";
    options.maxGameSeconds = 120;
    double gameSeconds = 0;
    double fightWall = 0;
    for (auto _ : state) {
        zarnoth_commands::BattleResult result;
        if (!zarnoth_commands::RunBattle(options, false, result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        gameSeconds += result.gameSeconds;
        fightWall += result.wallSeconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["fight_wall_s"] = fightWall / runs;
    state.counters["speed"] = fightWall > 0 ? gameSeconds / fightWall : 0;
}
BENCHMARK(BM_SimulateBattle)->Arg(10)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
