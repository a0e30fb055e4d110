/*
 * Measures a text by decoding its UTF-8 bytes to code points and summing their advances in one of
 * two faces of the font file. The file is loaded on the first call that needs it and kept for
 * later ones. When loading fails, measuring falls back to the base painter's widths, so a caller
 * that needs real ones has to ask Available() first.
 */
#include "FontMetrics.h"

#include <fstream>
#include <iterator>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace menu_test {

namespace {

// The font and the face numbers the overlay uses (engine/render/gl/GlOverlay.cpp).
constexpr const char* kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kChineseFace = 2, kJapaneseFace = 0;

struct Faces {
    // Both font infos point into this buffer, so it must live as long as they do and never be
    // resized after stbtt_InitFont.
    std::vector<unsigned char> file;
    stbtt_fontinfo chinese{}, japanese{};
    bool ok = false;
};

// Read once for the whole test program: the font never changes.
const Faces& Font() {
    static const Faces faces = [] {
        Faces f;
        std::ifstream in(kFontPath, std::ios::binary);
        f.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const unsigned char* data = f.file.data();
        // An empty buffer has no header to read, so -1 stands in for the offset and leaves `ok`
        // false.
        const int chinese = f.file.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, kChineseFace);
        const int japanese = f.file.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, kJapaneseFace);
        f.ok = chinese >= 0 && japanese >= 0 && stbtt_InitFont(&f.chinese, data, chinese) &&
               stbtt_InitFont(&f.japanese, data, japanese);
        return f;
    }();
    return faces;
}

std::vector<int> CodePoints(std::string_view text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits. E3 81 82
        // has length 3 and mask 0x0F: 3, then 0xC1, then 0x3042. A sequence cut short by the end
        // of the text still yields one code point.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        int c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

}  // namespace

bool FontMetricsPainter::Available() {
    return Font().ok;
}

engine::Vector2 FontMetricsPainter::MeasureText(std::string_view text, float fontSize) {
    const Faces& font = Font();
    if (!font.ok) return RecordingPainter::MeasureText(text, fontSize);
    const std::vector<int> points = CodePoints(text);
    bool kana = false;
    // One hiragana or katakana character switches the whole text to the Japanese face; a text of
    // kanji alone is measured with the Chinese one.
    for (int c : points) kana = kana || (c >= 0x3040 && c <= 0x30FF);
    const stbtt_fontinfo& face = kana ? font.japanese : font.chinese;
    const float scale = stbtt_ScaleForPixelHeight(&face, fontSize);
    float width = 0;
    for (int c : points) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face, c, &advance, &bearing);
        width += static_cast<float>(advance) * scale;
    }
    return {width, LineHeight(fontSize)};
}

}  // namespace menu_test
