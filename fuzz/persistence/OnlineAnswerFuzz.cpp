// An answer of the online service: any text either is refused as not JSON or reads as a
// document whose values the game looks up, whatever its shape or depth.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "persistence/OnlineRequests.h"

namespace OnlineRequests = zarnoth::OnlineRequests;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    std::optional<zarnoth::JsonDocument> answer;
    try {
        answer = OnlineRequests::ParseJson(std::string(zarnoth_fuzz::Text(data, size)));
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const char* key : {"status", "reason", "id", "levels/name", "a/b/c"})
        (void)OnlineRequests::GetJsonValue(answer, key);
    (void)OnlineRequests::HasRequestFailed("", answer);
    return 0;
}
