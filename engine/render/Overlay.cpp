/*
 * Keeps the overlay's draw items, the characters its texts need and the way text is measured, all
 * separately for each thread. Game code fills the item list and registers glyphs; a backend on the
 * same thread can install its own text measurer and ask whether new glyphs have turned up. Until a
 * measurer is set, sizes come from a simple estimate based on the decoded characters.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

#include "OverlayState.h"

namespace engine {

// The overlay of this thread's run, drawn and measured by that run's backend.
namespace {
std::vector<OverlayItem>& ItemList() {
    static thread_local std::vector<OverlayItem> items;
    return items;
}
std::function<Vector2(const std::string&, float)>& Measurer() {
    static thread_local std::function<Vector2(const std::string&, float)> m;
    return m;
}
std::set<uint32_t>& Glyphs() {
    static thread_local std::set<uint32_t> glyphs;
    return glyphs;
}
thread_local bool glyphsChanged = false;
}  // namespace

std::vector<OverlayItem>& Overlay::Items() {
    return ItemList();
}

void Overlay::Clear() {
    ItemList().clear();
}

Vector2 Overlay::MeasureText(const std::string& text, float fontSize) {
    if (Measurer()) return Measurer()(text, fontSize);
    return detail::SimpleTextSize(text, fontSize);
}

void Overlay::RegisterGlyphs(const std::string& text) {
    // Control characters and code points above 0xFFFF are left out. The flag is raised only when
    // the set really grew, so registering the same text again costs the backend no new work.
    for (uint32_t c : detail::DecodeUtf8(text))
        if (c >= 0x20 && c <= 0xFFFF && Glyphs().insert(c).second) glyphsChanged = true;
}

namespace detail {

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, becomes U+FFFD.
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte; the loop adds six per following byte. C3 A9
        // gives 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so a valid character after a broken start is kept: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool IsWideGlyph(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
}

// Counts wide glyphs as a full font size and others as half. At size 20, two Latin letters above
// two wide glyphs measure 40 by 40. Empty text still has the height of one line.
Vector2 SimpleTextSize(const std::string& text, float fontSize) {
    float line = 0, widest = 0;
    int lines = 1;
    for (uint32_t c : DecodeUtf8(text)) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += (IsWideGlyph(c) ? 1.0f : 0.5f) * fontSize;
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * fontSize};
}

void SetTextMeasurer(std::function<Vector2(const std::string&, float)> measurer) {
    Measurer() = std::move(measurer);
}

const std::set<uint32_t>& RegisteredGlyphs() {
    return Glyphs();
}

// Reading the flag clears it, so a second reader on this thread would miss the change.
bool TakeGlyphsChanged() {
    bool c = glyphsChanged;
    glyphsChanged = false;
    return c;
}

}  // namespace detail
}  // namespace engine
