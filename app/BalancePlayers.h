#pragma once

// The players of the balance report: what a unit weighs and holds as the catalogue says,
// the armies a player fields from what they own, the reference players who start from a
// first army and buy as the shop draws, and the swarms of commons an exploiter would try.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/SpeciesData.h"
#include "core/GameTypes.h"
#include "persistence/SaveRecords.h"

namespace zarnoth {
struct CampaignContent;
}  // namespace zarnoth

namespace zarnoth_commands::balance {

// The weight budget of an army.
inline constexpr int kArmyBudget = 500;
// What the shop asks for a random animal and the machine for a fusion.
inline constexpr int kAnimalPrice = 50;
inline constexpr int kFusionPrice = 20;
// A player's money at the start of the game.
inline constexpr int kStartSP = 100;

class BalanceCatalogue {
  public:
    explicit BalanceCatalogue(std::vector<zarnoth::SpeciesRow> rows);
    int Count() const { return static_cast<int>(rows_.size()); }
    const zarnoth::SpeciesRow& Row(int species) const;
    // A unit's weight, life and rarity by the fusion rules (a pure animal when body and
    // head are one species).
    int Weight(const zarnoth::Animal& a) const;
    int Life(const zarnoth::Animal& a) const;
    int Rarity(const zarnoth::Animal& a) const;
    int Weight(const std::vector<zarnoth::Animal>& army) const;
    int Life(const std::vector<zarnoth::Animal>& army) const;
    // "fox" for the pure fox, "fox/deer" for a fox's body with a deer's head.
    std::string Name(const zarnoth::Animal& a) const;
    std::string Name(const std::vector<zarnoth::Animal>& army) const;
    // `count` units of the animal.
    static std::vector<zarnoth::Animal> Units(const zarnoth::Animal& a, int count);
    // As many units of the animal as come nearest to `kg` (at least one).
    std::vector<zarnoth::Animal> UnitsOfWeight(const zarnoth::Animal& a, int kg) const;

  private:
    std::vector<zarnoth::SpeciesRow> rows_;
};

// The army a player fields from the owned animals: the ones with the most life first, as
// long as they fit the weight budget.
std::vector<zarnoth::Animal> FieldArmy(const BalanceCatalogue& catalogue,
                                       std::vector<zarnoth::Animal> owned);

// A reference player: starts with the first army of its element and, when `shopping`,
// after winning each day spends the day's prize as the shop draws (random animals, drawn
// with the shop's weights, while the money lasts; then fusions of its two lightest pure
// animals while it owns more than it can field, the body drawn as the machine draws it).
// The army it fields on each day, day 1 first; `seed` draws its luck.
std::vector<std::vector<zarnoth::Animal>> ReferenceArmies(const BalanceCatalogue& catalogue,
                                                          const zarnoth::CampaignContent& campaign,
                                                          zarnoth::MaterialType firstArmy,
                                                          std::uint32_t seed, bool shopping);

// Every animal that can be made of common species (rarity 1) alone, pure or fused.
std::vector<zarnoth::Animal> CommonAnimals(const BalanceCatalogue& catalogue);

}  // namespace zarnoth_commands::balance
