// The `--script` file: any text either is refused naming the file and line, or gives commands
// whose frames never go back and whose pointer positions are numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/ui/ScriptPlayer.h"

using zarnoth_fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    std::vector<engine::ScriptCommand> commands;
    std::string error;
    if (!engine::ScriptPlayer::Parse(zarnoth_fuzz::Text(data, size), "fuzz.script", commands,
                                     error)) {
        Expect(error.rfind("fuzz.script:", 0) == 0, "a refused script names its file and line");
        Expect(commands.empty(), "a refused script runs nothing");
        return 0;
    }
    long long frame = 0;
    int line = 0;
    for (const auto& c : commands) {
        Expect(c.frame >= frame, "frames never go back");
        Expect(c.line > line, "commands in file order");
        Expect(std::isfinite(c.position.x) && std::isfinite(c.position.y),
               "pointer positions are numbers");
        frame = c.frame;
        line = c.line;
    }
    return 0;
}
