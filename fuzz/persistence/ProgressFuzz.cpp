// The progress file at the game's own limits: any bytes either are refused as a broken file or
// give a record with no negative count and a campaign within its missions, whose owned list
// reads, and which saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "persistence/SaveFormat.h"

using zarnoth_fuzz::Expect;
namespace SaveFormat = zarnoth::SaveFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    zarnoth::GameData record(zarnoth::GameData::Stored{});
    try {
        record = SaveFormat::DecodeGameData(std::span(data, size));
    } catch (const zarnoth::SaveFileError&) {
        return 0;
    }
    Expect(record.SP >= 0 && record.offlGamesPlayed >= 0 && record.offlGamesWon >= 0 &&
               record.onlGamesPlayed >= 0 && record.onlGamesWon >= 0 && record.Kills >= 0 &&
               record.savesPerformeds >= 0,
           "no count below 0");
    Expect(record._cmpPrgs <= zarnoth::GameData::campaignMissionNumber + 1,
           "no progress past the last mission");
    Expect(record.CampaignProgresses() >= 1, "campaign progress from 1");
    Expect(record.GetMyAnimals().size() <= zarnoth::kMaxOwnedEntries, "an owned list in bounds");
    (void)record.isValidationSTR();
    Expect(SaveFormat::DecodeGameData(SaveFormat::Encode(record)) == record,
           "a saved record reads back the same");
    return 0;
}
