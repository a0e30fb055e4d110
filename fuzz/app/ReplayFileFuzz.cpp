// Replay files (`zarnoth simulate --replay FILE`): any text either is refused with a reason or
// reads as a replay that writes back to a text reading as the same replay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BattleReplay.h"
#include "FuzzSupport.h"

using zarnoth_fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    zarnoth_commands::ReplayFile replay;
    std::string error;
    if (!zarnoth_commands::ParseReplay(std::string(zarnoth_fuzz::Text(data, size)), replay,
                                       error)) {
        Expect(!error.empty(), "a refused replay says why");
        return 0;
    }
    const std::string written = zarnoth_commands::ReplayJson(replay);
    zarnoth_commands::ReplayFile again;
    Expect(zarnoth_commands::ParseReplay(written, again, error), "a written replay reads back");
    Expect(zarnoth_commands::ReplayJson(again) == written, "and writes the same text again");
    return 0;
}
