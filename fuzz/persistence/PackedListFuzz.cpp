// The stored owned list ("5.5.1/5.12.2"): any text parses without crashing into entries within
// bounds, and what it gives survives packing and parsing again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GameTypes.h"
#include "persistence/SaveRecords.h"

using zarnoth_fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    zarnoth::GameData record(zarnoth::GameData::Stored{});
    record.packedAnimalList = std::string(zarnoth_fuzz::Text(data, size));
    const auto animals = record.GetMyAnimals();
    Expect(animals.size() <= zarnoth::kMaxOwnedEntries, "no more entries than the limit");
    for (const auto& a : animals) {
        Expect(a._animal.bodyID >= 0 && a._animal.bodyID < zarnoth::animalNameCount &&
                   a._animal.headID >= 0 && a._animal.headID < zarnoth::animalNameCount,
               "every entry names two species");
        Expect(a._count >= 1, "every entry counts at least one animal");
    }
    zarnoth::GameData again(zarnoth::GameData::Stored{});
    again.packedAnimalList = zarnoth::PackAnimalList(animals);
    Expect(again.GetMyAnimals() == animals, "the packed list reads back the same");
    return 0;
}
