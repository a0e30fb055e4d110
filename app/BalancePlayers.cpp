/*
 * Turns the species rows into unit weights, lives and names, and plays out a player's purchases to
 * get an army for each campaign day. BalanceCatalogue is the read-only base: the other functions
 * take it by reference and look up a species through Row. ReferenceArmies keeps the owned animals,
 * the money and one random generator across the days, and FieldArmy picks from the owned animals
 * what fits the budget. Draws and fusions share that generator, so changing their order or number
 * changes every later result for the same seed.
 */
#include "BalancePlayers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <stdexcept>

#include "army/ChooseFirstArmy.h"
#include "catalogue/FusionRules.h"
#include "modes/CampaignContent.h"

namespace zarnoth_commands::balance {

using zarnoth::Animal;

BalanceCatalogue::BalanceCatalogue(std::vector<zarnoth::SpeciesRow> rows)
    : rows_(std::move(rows)) {}

// A species id is its position in the rows. An id outside them throws here instead of reading past
// the vector.
const zarnoth::SpeciesRow& BalanceCatalogue::Row(int species) const {
    if (species < 0 || species >= Count())
        throw std::out_of_range("no species " + std::to_string(species));
    return rows_[static_cast<std::size_t>(species)];
}

// Both masses come from the body entries, even for the species that only gives the head; Life
// reads the head entry for that one.
int BalanceCatalogue::Weight(const Animal& a) const {
    return zarnoth::GetMass(Row(a.bodyID).body.mass, Row(a.headID).body.mass);
}

int BalanceCatalogue::Life(const Animal& a) const {
    return zarnoth::GetPartLife(Row(a.bodyID).body.partlife, Row(a.headID).head.partlife,
                                a.bodyID == a.headID);
}

int BalanceCatalogue::Rarity(const Animal& a) const {
    return zarnoth::Getrarity(Row(a.bodyID).rarity, Row(a.headID).rarity, a.bodyID == a.headID);
}

int BalanceCatalogue::Weight(const std::vector<Animal>& army) const {
    int total = 0;
    for (const Animal& a : army) total += Weight(a);
    return total;
}

int BalanceCatalogue::Life(const std::vector<Animal>& army) const {
    int total = 0;
    for (const Animal& a : army) total += Life(a);
    return total;
}

std::string BalanceCatalogue::Name(const Animal& a) const {
    std::string name = Row(a.bodyID).nameID;
    if (a.headID != a.bodyID) name += "/" + Row(a.headID).nameID;
    return name;
}

std::string BalanceCatalogue::Name(const std::vector<Animal>& army) const {
    // Runs of one animal are written "fox*3".
    std::string text;
    // Only neighbours are merged: fox, fox, deer, fox gives "fox*2,deer,fox". An empty army gives
    // an empty text.
    for (std::size_t i = 0; i < army.size();) {
        std::size_t j = i;
        while (j < army.size() && army[j] == army[i]) ++j;
        if (!text.empty()) text += ",";
        text += Name(army[i]);
        if (j - i > 1) text += "*" + std::to_string(j - i);
        i = j;
    }
    return text;
}

std::vector<Animal> BalanceCatalogue::Units(const Animal& a, int count) {
    return std::vector<Animal>(static_cast<std::size_t>(std::max(1, count)), a);
}

// Rounds to the nearest count, so the result can exceed kg: at 180 a unit, 500 gives 2.78, hence 3
// units weighing 540. The floor of 1 on the weight prevents a division by zero.
std::vector<Animal> BalanceCatalogue::UnitsOfWeight(const Animal& a, int kg) const {
    const int weight = std::max(1, Weight(a));
    return Units(a, static_cast<int>(std::lround(static_cast<double>(kg) / weight)));
}

std::vector<Animal> FieldArmy(const BalanceCatalogue& catalogue, std::vector<Animal> owned) {
    // Equal life puts the lighter animal first; full ties keep the order of ownership, so the
    // choice is repeatable.
    std::stable_sort(owned.begin(), owned.end(), [&](const Animal& a, const Animal& b) {
        const int la = catalogue.Life(a), lb = catalogue.Life(b);
        if (la != lb) return la > lb;
        return catalogue.Weight(a) < catalogue.Weight(b);
    });
    std::vector<Animal> army;
    int weight = 0;
    // An animal that doesn't fit is skipped, not the end of the search: weights 300, 250, 200 in
    // this order field 300 and 200.
    for (const Animal& a : owned)
        if (weight + catalogue.Weight(a) <= kArmyBudget) {
            army.push_back(a);
            weight += catalogue.Weight(a);
        }
    return army;
}

namespace {

// A random animal as the shop draws it: each species weighs 6 - its rarity.
int DrawSpecies(const BalanceCatalogue& catalogue, std::mt19937& luck) {
    int total = 0;
    for (int s = 0; s < catalogue.Count(); ++s) total += std::max(0, 6 - catalogue.Row(s).rarity);
    // Rarities 1, 3, 5 weigh 5, 3, 1, so r is 0 to 8; r = 6 becomes 1, then -2, and picks the
    // second species. A rarity of 6 or more weighs nothing.
    int r = std::uniform_int_distribution<int>(0, std::max(0, total - 1))(luck);
    for (int s = 0; s < catalogue.Count(); ++s) {
        r -= std::max(0, 6 - catalogue.Row(s).rarity);
        if (r < 0) return s;
    }
    // Reached only when no species has any weight.
    return catalogue.Count() - 1;
}

// Fuses the two lightest pure animals; the first gives the body 51 times in 100, as in the
// machine. False when there are not two.
bool FuseLightest(const BalanceCatalogue& catalogue, std::vector<Animal>& owned,
                  std::mt19937& luck) {
    // Holds positions in owned, not animals, so the chosen two can be erased later.
    std::vector<std::size_t> pure;
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (owned[i].bodyID == owned[i].headID) pure.push_back(i);
    if (pure.size() < 2) return false;
    std::stable_sort(pure.begin(), pure.end(), [&](std::size_t a, std::size_t b) {
        return catalogue.Weight(owned[a]) < catalogue.Weight(owned[b]);
    });
    const int first = owned[pure[0]].bodyID, second = owned[pure[1]].bodyID;
    // Draws 0 to 50 leave the first as the body, 51 to 99 make it the head.
    const bool firstIsHead = std::uniform_int_distribution<int>(0, 99)(luck) > 50;
    const Animal fused = firstIsHead ? Animal(second, first) : Animal(first, second);
    // The higher position goes first, since erasing the lower one would shift it.
    owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(std::max(pure[0], pure[1])));
    owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(std::min(pure[0], pure[1])));
    owned.push_back(fused);
    return true;
}

}  // namespace

std::vector<std::vector<Animal>> ReferenceArmies(const BalanceCatalogue& catalogue,
                                                 const zarnoth::CampaignContent& campaign,
                                                 zarnoth::MaterialType firstArmy,
                                                 std::uint32_t seed, bool shopping) {
    std::vector<Animal> owned;
    for (const auto& [body, head] : zarnoth::ChooseFirstArmy::ArmyOf(firstArmy))
        owned.emplace_back(static_cast<int>(body), static_cast<int>(head));
    std::mt19937 luck(seed);
    int sp = kStartSP;
    std::vector<std::vector<Animal>> armies;
    for (const zarnoth::CampaignDay& day : campaign.days) {
        // Recorded before the day's prize is spent, so purchases show from the next day on.
        // Without shopping each day gets the same army.
        armies.push_back(FieldArmy(catalogue, owned));
        if (!shopping) continue;
        // The day is won for the first time: the prize as the result panel pays it.
        sp += 10 * day.maxWinPrize;
        while (sp >= kAnimalPrice) {
            sp -= kAnimalPrice;
            const int species = DrawSpecies(catalogue, luck);
            owned.emplace_back(species, species);
        }
        // FuseLightest stands last because it changes owned and uses up luck; it must run only
        // once the money and weight tests pass. With 130 to spend, two animals leave 30, one
        // fusion leaves 10, and that carries over to the next day.
        while (sp >= kFusionPrice && catalogue.Weight(owned) > kArmyBudget &&
               FuseLightest(catalogue, owned, luck))
            sp -= kFusionPrice;
    }
    return armies;
}

// Body and head order counts, so 3 common species give 9 animals, 3 of them pure.
std::vector<Animal> CommonAnimals(const BalanceCatalogue& catalogue) {
    std::vector<Animal> out;
    for (int body = 0; body < catalogue.Count(); ++body)
        for (int head = 0; head < catalogue.Count(); ++head)
            if (catalogue.Row(body).rarity == 1 && catalogue.Row(head).rarity == 1)
                out.emplace_back(body, head);
    return out;
}

}  // namespace zarnoth_commands::balance
