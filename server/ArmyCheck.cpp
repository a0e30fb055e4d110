/*
 * Decides whether an army is one its player could field: it must parse, use no more of each body
 * and head pair than is owned, and stay within the weight limit. Catalogue supplies the masses.
 * CheckArmy returns an empty string on success and otherwise the reason, and fills the result only
 * after every test has passed.
 */
#include "ArmyCheck.h"

#include <map>
#include <utility>

#include "BattleOptions.h"
#include "army/WeightMeter.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesCatalogue.h"
#include "persistence/SaveRecords.h"

namespace zarnoth_server {

Catalogue::Catalogue(const std::filesystem::path& speciesFile) {
    for (const zarnoth::SpeciesRow& row : zarnoth::LoadSpeciesCatalogue(speciesFile))
        bodyMass_.push_back(row.body.mass);
}

// An unknown body weighs 0 and an unknown head counts as none. With 3 species, Mass(3, 0) is 0,
// Mass(1, -1) uses body mass 1 alone, and Mass(1, 2) combines body masses 1 and 2.
int Catalogue::Mass(int body, int head) const {
    const int count = static_cast<int>(bodyMass_.size());
    if (body < 0 || body >= count) return 0;
    if (head < 0 || head >= count)
        return zarnoth::GetMass(bodyMass_[static_cast<std::size_t>(body)]);
    return zarnoth::GetMass(bodyMass_[static_cast<std::size_t>(body)],
                            bodyMass_[static_cast<std::size_t>(head)]);
}

std::string CheckArmy(const Catalogue& catalogue, const std::string& army, const std::string& owned,
                      CheckedArmy& out) {
    std::vector<zarnoth::Animal> units;
    std::string error;
    if (!zarnoth_commands::ParseArmy(army, units, error)) return "the army is unreadable: " + error;
    // The length is tested before the list is unpacked, so oversized text costs no decoding.
    if (owned.size() > zarnoth::kMaxOwnedEntries * 16)
        return "the owned animals list is longer than any player's";
    zarnoth::GameData record{zarnoth::GameData::Stored{}};
    record.packedAnimalList = owned;
    std::map<std::pair<int, int>, long> have;
    // Adds up repeated entries: 2 and 3 of one pair make 5.
    for (const zarnoth::AnimalInfoData& entry : record.GetMyAnimals())
        have[{entry._animal.bodyID, entry._animal.headID}] += entry._count;
    std::map<std::pair<int, int>, long> used;
    int weight = 0;
    for (const zarnoth::Animal& unit : units) {
        const long n = ++used[{unit.bodyID, unit.headID}];
        // A pair that is not owned reads as 0, so its first unit already fails; with 2 owned, the
        // third does.
        if (n > have[{unit.bodyID, unit.headID}]) {
            zarnoth::Animal one(unit.bodyID, unit.headID);
            return "the army has more of " + zarnoth_commands::ArmyText({one}) +
                   " than the player owns (" + std::to_string(have[{unit.bodyID, unit.headID}]) +
                   ")";
        }
        weight += catalogue.Mass(unit.bodyID, unit.headID);
    }
    if (weight > zarnoth::WeightMeter::maxWeight)
        return "the army weighs " + std::to_string(weight) + " kg, over the limit of " +
               std::to_string(zarnoth::WeightMeter::maxWeight) + " kg";
    out.text = zarnoth_commands::ArmyText(units);
    out.units = static_cast<int>(units.size());
    out.weight = weight;
    return {};
}

}  // namespace zarnoth_server
