/*
 * Converts text between UTF-8 and UTF-16 and lower-cases it unit by unit. Both converters decode
 * one code point at a time and pass it to an append helper that writes the other encoding, putting
 * U+FFFD in place of malformed input instead of failing. Lower-casing uses ranges and parity
 * rather than the system locale, so its result is the same on any device.
 */
#include "catalogue/Utf16.h"

#include <cstdint>

namespace zarnoth {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper ten
// bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The lead byte tells the length and later bytes carry six bits apiece: U+00E9 becomes 0xC3 (0xC0
// | 3) and 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes, so this reservation suffices.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes
        // to 0, below 0x80, and becomes one U+FFFD.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            // Stops at the end of the text or at a byte that is no continuation, leaving `j` on
            // it. For E2 82 41, the first two bytes give one U+FFFD and 41 is then read as "A".
            if (j >= text.size() || (static_cast<std::uint8_t>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<std::uint8_t>(text[j]) & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || IsSurrogate(cp)) {
            out.push_back(kReplacement);
            i = j;  // a broken sequence resumes at the byte that broke it
            continue;
        }
        AppendUtf16(out, cp);
        i = j;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for its two
    // units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra
            // step over `i` keeps the low half from being read again as a lone surrogate.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

char16_t ToLowerUnit(char16_t unit) {
    const auto u = static_cast<unsigned>(unit);
    // Basic Latin and Latin-1 capitals (but not the multiplication sign).
    if (u >= 'A' && u <= 'Z') return static_cast<char16_t>(u + 0x20);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char16_t>(u + 0x20);
    // Latin Extended-A pairs capital/small on even/odd units, except the
    // stretch from U+0139 to U+0148 and from U+0179 to U+017E, which pair on
    // odd/even, and the dotted capital I and Y with diaeresis.
    if (u == 0x130) return u'i';
    // Its small letter lies back in Latin-1, so the parity rule below would wrongly give U+0179.
    if (u == 0x178) return u'\u00FF';
    // Must come before the general rule, which covers these units with the opposite parity: U+0141
    // becomes U+0142 here but would stay unchanged there.
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) {
        return static_cast<char16_t>(u % 2 == 1 ? u + 1 : u);
    }
    // U+0138 is a small letter on an even unit; without the exclusion it would turn into U+0139.
    if (u >= 0x100 && u <= 0x17F && u != 0x138 && u != 0x149 && u != 0x17F) {
        return static_cast<char16_t>(u % 2 == 0 ? u + 1 : u);
    }
    // Greek capitals.
    if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return static_cast<char16_t>(u + 0x20);
    // Cyrillic: Ѐ..Џ, А..Я, then the paired letters from U+0460 to U+0481 and
    // from U+048A to U+04BF.
    if (u >= 0x400 && u <= 0x40F) return static_cast<char16_t>(u + 0x50);
    if (u >= 0x410 && u <= 0x42F) return static_cast<char16_t>(u + 0x20);
    if ((u >= 0x460 && u <= 0x481) || (u >= 0x48A && u <= 0x4BF)) {
        return static_cast<char16_t>(u % 2 == 0 ? u + 1 : u);
    }
    return unit;
}

// One unit gives one unit, so length and positions are kept, and surrogate pairs pass through
// unchanged.
std::u16string ToLower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out) unit = ToLowerUnit(unit);
    return out;
}

}  // namespace zarnoth
