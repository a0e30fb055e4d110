// The army text of `zarnoth simulate` and `zarnoth battle` ("fox/fox*3,deer/snake"): any text
// either is refused with a reason or gives from 1 to the largest army of species pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BattleOptions.h"
#include "FuzzSupport.h"

using zarnoth_fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    std::vector<zarnoth::Animal> army;
    std::string error;
    if (!zarnoth_commands::ParseArmy(zarnoth_fuzz::Text(data, size), army, error)) {
        Expect(!error.empty(), "a refused army says why");
        return 0;
    }
    Expect(!army.empty() && army.size() <= zarnoth_commands::kMaxArmyUnits,
           "from 1 to the largest army");
    for (const auto& a : army)
        Expect(a.bodyID >= 0 && a.bodyID < zarnoth::animalNameCount && a.headID >= 0 &&
                   a.headID < zarnoth::animalNameCount,
               "every unit names two species");
    return 0;
}
