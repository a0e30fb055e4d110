// libFuzzer target for the stored owned list ("5.5.1/5.12.2"): any text must parse
// without crashing into entries within bounds, and what it gives must survive
// packing and parsing again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "persistence/SaveRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    zarnoth::GameData record(zarnoth::GameData::Stored{});
    record.packedAnimalList.assign(reinterpret_cast<const char*>(data), size);
    const auto animals = record.GetMyAnimals();
    if (animals.size() > zarnoth::kMaxOwnedEntries) std::abort();
    for (const auto& a : animals)
        if (a._animal.bodyID < 0 || a._animal.bodyID > 34 || a._animal.headID < 0 ||
            a._animal.headID > 34 || a._count < 1)
            std::abort();
    zarnoth::GameData again(zarnoth::GameData::Stored{});
    again.packedAnimalList = zarnoth::PackAnimalList(animals);
    if (again.GetMyAnimals() != animals) std::abort();
    return 0;
}
