#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` with every byte that is not part of a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points past U+10FFFF included) replaced by U+FFFD.
std::string SanitiseUtf8(std::string_view text);

}  // namespace engine
