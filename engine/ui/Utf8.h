#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Code points of `text`; malformed bytes (outside input) are dropped.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t c);
// Wide (East Asian full-width) characters take a whole em and may break anywhere.
bool IsWide(char32_t c);

}  // namespace engine::utf8
