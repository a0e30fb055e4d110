#pragma once

// What every fuzz entry shares: a quiet log that does not grow from one input to the next, and
// a failed property that says which one before stopping the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace zarnoth_fuzz {

// Call first in every input: the log stays off the console and its capture starts empty.
inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)once;
    engine::Log::ClearCapture();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a crash: a property every input must keep did not hold.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

inline void Expect(bool holds, const char* what) {
    if (!holds) Broken(what);
}

}  // namespace zarnoth_fuzz
