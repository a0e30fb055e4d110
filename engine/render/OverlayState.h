#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

// What the overlay shares with the backends.
namespace engine::detail {

std::vector<uint32_t> DecodeUtf8(const std::string& text);
bool IsWideGlyph(uint32_t codepoint);
Vector2 SimpleTextSize(const std::string& text, float fontSize);
// The backend with real fonts measures with them; null restores the simple metric.
void SetTextMeasurer(std::function<Vector2(const std::string&, float)> measurer);
const std::set<uint32_t>& RegisteredGlyphs();
// True once after new glyphs were registered.
bool TakeGlyphsChanged();

}  // namespace engine::detail
