// Feeds arbitrary bytes to the object stream reader. A stream that reads must also write, and
// what is written must read back and write again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "engine/serial/Error.h"
#include "engine/serial/Reader.h"
#include "engine/serial/Writer.h"

namespace {

using namespace engine::serial;

// Smaller than the defaults so that one input cannot spend a second filling a million nulls.
ReadOptions FuzzOptions() {
    ReadOptions options;
    options.limits.maxObjects = 4096;
    options.limits.maxArrayElements = 1 << 14;
    return options;
}

std::vector<std::uint8_t> Rewrite(std::span<const std::uint8_t> bytes) {
    static const ReadOptions options = FuzzOptions();
    Graph graph = Read(bytes, options);
    return Write(*graph.Root());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> first;
    try {
        first = Rewrite({data, size});
    } catch (const Error&) {
        return 0;
    }
    // Our own output is a well-formed stream within the default limits only when the input's
    // value-type objects were not shared; such sharing makes the writer copy them, so a
    // second read may then hit a limit. Anything else that fails here is a fault.
    std::vector<std::uint8_t> second;
    try {
        second = Rewrite(first);
    } catch (const ReadError& error) {
        std::string_view what = error.what();
        if (what.find("nested deeper") != std::string_view::npos ||
            what.find("objects in the stream") != std::string_view::npos) {
            return 0;
        }
        std::abort();
    }
    if (second != first) std::abort();
    return 0;
}
