#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct ImFont;

namespace engine::detail {

// Draws the overlay items with Dear ImGui. Fonts: Noto Sans CJK, its Simplified
// Chinese face for most text and its Japanese face for text with kana, baked at
// a few sizes with exactly the glyphs the game registered (rebuilt when new
// ones arrive).
class GlOverlay {
  public:
    GlOverlay(void* sdlWindow, void* glContext);
    ~GlOverlay();
    Vector2 Measure(const std::string& text, float size);
    void Draw(const std::function<unsigned(const Texture&)>& textureId);

  private:
    void BuildFonts();
    ImFont* Pick(const std::string& text, float size) const;

    std::shared_ptr<const std::vector<unsigned char>> fontData_;
    // [family][size]: family 0 Chinese face, 1 Japanese face.
    std::vector<ImFont*> fonts_[2];
    std::vector<unsigned short> ranges_[2];
    std::set<uint32_t> japanese_;
};

}  // namespace engine::detail
