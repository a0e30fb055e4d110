/*
 * Draws a random mission: the number of waves and the prize first, then the map and music, then
 * each wave's units. The enemy life for the player's progress is split evenly into one budget per
 * wave, and units are drawn by rarity until the budget is used up or too many draws in a row fail
 * to fit. Everything comes from one random stream, so reordering the draws changes the mission a
 * given stream state produces.
 */
#include "modes/RandomMission.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "catalogue/FusionRules.h"
#include "core/EnumValues.h"
#include "engine/core/Random.h"

namespace zarnoth {

namespace {

// Draws in a row that do not fit before a wave is full.
constexpr int kMissesToStop = 8;

// Rarity 1 weighs 5 and rarity 5 weighs 1; from 6 on, or for an index outside the catalogue, the
// weight is 0 and the species cannot be drawn.
int Weight(int species, const std::vector<SpeciesEntry>& catalogue) {
    if (species < 0 || species >= static_cast<int>(catalogue.size())) return 0;
    return std::max(0, 6 - catalogue[static_cast<std::size_t>(species)].rarity);
}

// A species by rarity, as the shop draws: -1 when none can be drawn.
int PickSpecies(const RandomMissionRules& rules, const std::vector<SpeciesEntry>& catalogue) {
    std::vector<int> pool;
    if (rules.validAnimals.empty()) {
        for (int s = 0; s < static_cast<int>(catalogue.size()); ++s) pool.push_back(s);
    } else {
        for (const animalName a : rules.validAnimals) pool.push_back(static_cast<int>(a));
    }
    int total = 0;
    for (const int s : pool) total += Weight(s, catalogue);
    // Covers an empty pool as well as one whose species all weigh 0.
    if (total <= 0) return -1;
    int r = engine::Random::Range(0, total);
    // Walks the weights until r drops below zero. With weights 5, 3 and 1, r = 6 becomes 1 and
    // then -2, so the second species is taken. A species listed twice in the pool counts twice.
    for (const int s : pool) {
        r -= Weight(s, catalogue);
        if (r < 0) return s;
    }
    return pool.back();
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

const MissionLifeTable& DefaultMissionLife() {
    static const MissionLifeTable table = {{1, 300}, {30, 1200}};
    return table;
}

int MissionLife(const MissionLifeTable& table, int progress) {
    const MissionLifeTable& points = table.empty() ? DefaultMissionLife() : table;
    if (progress <= points.front().first) return points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [p0, l0] = points[i - 1];
        const auto [p1, l1] = points[i];
        // Progress is already above p0 here. In the default table, progress 15 gives 300 + 900 *
        // 14 / 29 = 734, the fraction dropped; the product is taken as long long so that it cannot
        // overflow int.
        if (progress <= p1)
            return l0 + static_cast<int>(static_cast<long long>(l1 - l0) * (progress - p0) /
                                         std::max(1, p1 - p0));
    }
    return points.back().second;
}

RandomMissionDraw DrawRandomMission(int progress, const RandomMissionRules& rules,
                                    const std::vector<SpeciesEntry>& catalogue) {
    RandomMissionDraw draw;
    draw.map = rules.map;
    draw.musicIndex = rules.musicIndex;
    const int count = engine::Random::Range(2, 5);
    draw.prize = engine::Random::Range(6, 9) + progress / 6;
    // Integer division drops the remainder, so the shares together stay within the mission's life:
    // 734 over 3 waves is 244 each.
    const int budget = MissionLife(rules.life, progress) / count;
    if (rules.randomMap) draw.map = ConvertToT<PlacerStateType>();
    if (rules.randomMusic) draw.musicIndex = -1;
    for (int w = 0; w < count; ++w) {
        Ondata wave;
        wave.enemyDeployment = ConvertToT<ArmyPlaceType>();
        draw.playerSpawnPos = ConvertToT<InvertType>();
        // Both are drawn once per wave and so set its style: a low e repeats the first accepted
        // unit throughout, a high f gives each drawn unit the head of its own body's species.
        const int e = engine::Random::Range(0, 100);
        const int f = engine::Random::Range(0, 100);
        int life = 0;
        // The draw with the least life that did not fit: the unit of a wave nothing fits.
        std::optional<std::pair<int, Animal>> smallest;
        for (int misses = 0; misses < kMissesToStop && life < budget;) {
            Animal unit;
            if (e <= 24 && !wave.enemyAnimals.empty()) {
                unit = wave.enemyAnimals.front();
            } else {
                unit.bodyID = PickSpecies(rules, catalogue);
                unit.headID = f >= 70 ? unit.bodyID : PickSpecies(rules, catalogue);
            }
            // Nothing in the pool can be drawn, so trying again would not help; the wave may stay
            // empty.
            if (unit.bodyID < 0 || unit.headID < 0) break;
            const int unitLife = LifeOf(unit, catalogue);
            // A species without life would never fill the budget.
            if (unitLife <= 0) break;
            // An exact fit is accepted. With a budget of 244 and 200 used, a unit of 44 enters and
            // one of 45 is a miss.
            if (life + unitLife > budget) {
                if (!smallest || unitLife < smallest->first) smallest = {unitLife, unit};
                ++misses;
                continue;
            }
            misses = 0;
            life += unitLife;
            wave.enemyAnimals.push_back(unit);
        }
        // If 300 and 260 were the only lives drawn against a budget of 244, the unit of 260 enters
        // alone, over the budget.
        if (wave.enemyAnimals.empty() && smallest) wave.enemyAnimals.push_back(smallest->second);
        draw.waves.push_back(std::move(wave));
    }
    return draw;
}

}  // namespace zarnoth
