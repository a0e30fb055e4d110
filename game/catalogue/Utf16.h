#pragma once

#include <string>
#include <string_view>

namespace zarnoth {

// Names are cut by 16-bit text units, as the player's device counts them, so
// they travel through UTF-16 for the cuts and back to UTF-8 for display.
// A malformed UTF-8 byte becomes U+FFFD; a lone surrogate becomes U+FFFD again
// on the way back.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Lower case of one 16-bit unit for the alphabets of the game's six languages:
// Latin (with Latin-1 and Latin Extended-A), Greek and Cyrillic. Units without a
// lower-case form (digits, CJK, kana, punctuation) stay as they are.
char16_t ToLowerUnit(char16_t unit);
std::u16string ToLower(std::u16string_view text);

}  // namespace zarnoth
