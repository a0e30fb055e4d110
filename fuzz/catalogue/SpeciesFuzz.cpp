// species.json: any text either is refused with the file's own error or gives one row per
// species, in order, each within the ranges the game plays with.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/GameTypes.h"

using zarnoth_fuzz::Expect;
namespace limits = zarnoth::speciesLimits;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    std::vector<zarnoth::SpeciesRow> rows;
    try {
        rows = zarnoth::ParseSpeciesCatalogue(zarnoth_fuzz::Text(data, size), "species.json");
    } catch (const zarnoth::SpeciesCatalogueError&) {
        return 0;
    }
    Expect(rows.size() == static_cast<std::size_t>(zarnoth::animalNameCount), "every species");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Expect(static_cast<std::size_t>(rows[i].animal) == i, "rows in species order");
        Expect(rows[i].price >= limits::minPrice && rows[i].price <= limits::maxPrice,
               "a price in range");
    }
    return 0;
}
