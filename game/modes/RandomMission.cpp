#include "modes/RandomMission.h"

#include <cstddef>
#include <utility>

#include "catalogue/FusionRules.h"
#include "core/EnumValues.h"
#include "engine/core/Random.h"

namespace zarnoth {

namespace {

int PickSpecies(const RandomMissionRules& rules, const std::vector<SpeciesEntry>& catalogue) {
    if (!rules.validAnimals.empty())
        return static_cast<int>(rules.validAnimals[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(rules.validAnimals.size())))]);
    return engine::Random::Range(0, static_cast<int>(catalogue.size()));
}

// The full life of the animal, as SpeciesTable::GetPartLife gives it.
int LifeOf(const Animal& unit, const std::vector<SpeciesEntry>& catalogue) {
    const auto in = [&](int i) { return i >= 0 && i < static_cast<int>(catalogue.size()); };
    if (!in(unit.bodyID)) return 0;
    const SpeciesEntry& body = catalogue[static_cast<std::size_t>(unit.bodyID)];
    if (!in(unit.headID)) return GetPartLife(body.bodyPartlife);
    const SpeciesEntry& head = catalogue[static_cast<std::size_t>(unit.headID)];
    return GetPartLife(body.bodyPartlife, head.headPartlife, body.animal == head.animal);
}

}  // namespace

RandomMissionDraw DrawRandomMission(int progress, const RandomMissionRules& rules,
                                    const std::vector<SpeciesEntry>& catalogue) {
    RandomMissionDraw draw;
    draw.map = rules.map;
    draw.musicIndex = rules.musicIndex;
    const int count = engine::Random::Range(2, 5);
    draw.prize = engine::Random::Range(6, 9) + progress / 6;
    const int budget = (progress * engine::Random::Range(20, 40) + 300) / count;
    if (rules.randomMap) draw.map = ConvertToT<PlacerStateType>();
    if (rules.randomMusic) draw.musicIndex = -1;
    for (int w = 0; w < count; ++w) {
        Ondata wave;
        wave.enemyDeployment = ConvertToT<ArmyPlaceType>();
        draw.playerSpawnPos = ConvertToT<InvertType>();
        const int e = engine::Random::Range(0, 100);
        const int f = engine::Random::Range(0, 100);
        int life = 0;
        while (life < budget) {
            Animal unit;
            if (e <= 24 && !wave.enemyAnimals.empty()) {
                unit = wave.enemyAnimals.front();
            } else {
                unit.bodyID = PickSpecies(rules, catalogue);
                unit.headID = f >= 70 ? unit.bodyID : PickSpecies(rules, catalogue);
            }
            if (unit.bodyID < 0 || unit.headID < 0) continue;
            const int unitLife = LifeOf(unit, catalogue);
            // A species without life would never fill the budget.
            if (unitLife <= 0) break;
            life += unitLife;
            wave.enemyAnimals.push_back(unit);
        }
        draw.waves.push_back(std::move(wave));
    }
    return draw;
}

}  // namespace zarnoth
