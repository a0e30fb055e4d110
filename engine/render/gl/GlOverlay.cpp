/*
 * Draws the frame's overlay items, boxes, textures and text, through Dear ImGui's background draw
 * list. Draw first collects the characters the texts need, rebuilds the font atlas if there are
 * new ones, and only then opens an ImGui frame and adds the items in list order. Measure and Draw
 * choose fonts through the same Pick, so a text is measured with the font it is drawn in. The
 * constructor needs a live window and GL context, since it starts both ImGui backends and builds
 * the first atlas.
 */
#include "GlOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cfloat>
#include <iterator>
#include <memory>

#include "OverlayState.h"
#include "engine/core/Log.h"
#include "engine/platform/OutsideFile.h"
#include "engine/render/Overlay.h"

namespace engine::detail {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr float kBakedSizes[] = {16.0f, 28.0f, 48.0f};
constexpr int kChineseFace = 2, kJapaneseFace = 0;

// One character from U+3040 to U+30FF, the hiragana and katakana blocks, is enough; Japanese text
// in kanji alone stays with the Chinese face.
bool HasKana(const std::vector<uint32_t>& text) {
    for (uint32_t c : text)
        if (c >= 0x3040 && c <= 0x30FF) return true;
    return false;
}

// The font file is read once per run (19.5 MB) and shared by every overlay.
std::shared_ptr<const std::vector<unsigned char>> FontFile() {
    static std::shared_ptr<const std::vector<unsigned char>> data = [] {
        auto bytes = std::make_shared<std::vector<unsigned char>>();
        std::string error;
        // A failed read leaves an empty vector, which BuildFonts takes as the sign to fall back to
        // ImGui's own font. The static is set once, so the read is not tried again.
        if (!ReadRegularFile(kFontPath, kContentFile.maxSize, *bytes, error)) bytes->clear();
        return bytes;
    }();
    return data;
}

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)));
}
}  // namespace

GlOverlay::GlOverlay(void* sdlWindow, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    fontData_ = FontFile();
    if (fontData_->empty())
        Log::Warning(std::string("Font ") + kFontPath +
                     " not found: only Latin text will show (install fonts-noto-cjk)");
    // Every label of the frame registers its text, so the first atlas already has
    // Latin and Cyrillic and later ones add what the game shows.
    Overlay::RegisterGlyphs(" ");
    // Comes after the OpenGL backend has started, because it creates the font texture through it.
    BuildFonts();
}

GlOverlay::~GlOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void GlOverlay::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    // Clearing the atlas destroys its ImFont objects, so the pointers in fonts_ have to go with
    // it.
    io.Fonts->Clear();
    for (auto& f : fonts_) f.clear();
    if (fontData_->empty()) {
        ImFont* f = io.Fonts->AddFontDefault();
        // The default font fills each size slot, so Pick needs no special case.
        for (auto& fam : fonts_) fam.assign(std::size(kBakedSizes), f);
    } else {
        for (int family = 0; family < 2; ++family) {
            ImFontGlyphRangesBuilder builder;
            builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
            if (family == 0) {
                for (uint32_t c : RegisteredGlyphs()) builder.AddChar(static_cast<ImWchar>(c));
            } else {
                for (uint32_t c : japanese_) builder.AddChar(static_cast<ImWchar>(c));
            }
            ImVector<ImWchar> built;
            builder.BuildRanges(&built);
            // ImGui keeps the pointer to the ranges until Build, so they live in a member and not
            // in the local `built`.
            ranges_[family].assign(built.begin(), built.end());
            for (float size : kBakedSizes) {
                ImFontConfig cfg;
                cfg.FontDataOwnedByAtlas = false;
                // The .ttc file holds several faces, and this index chooses one.
                cfg.FontNo = family == 0 ? kChineseFace : kJapaneseFace;
                cfg.OversampleH = 1;
                cfg.OversampleV = 1;
                // ImGui only reads the data (the atlas does not own it).
                fonts_[family].push_back(io.Fonts->AddFontFromMemoryTTF(
                    const_cast<unsigned char*>(fontData_->data()),
                    static_cast<int>(fontData_->size()), size, &cfg,
                    reinterpret_cast<const ImWchar*>(ranges_[family].data())));
            }
        }
    }
    io.Fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

ImFont* GlOverlay::Pick(const std::string& text, float size) const {
    const int family = HasKana(DecodeUtf8(text)) ? 1 : 0;
    const auto& list = fonts_[family];
    // Takes the first baked size that needs at most about 5% enlarging: 29 asks for 27.55 and gets
    // 28, while 30 asks for 28.5 and gets 48. Past the last size the largest font is stretched.
    for (size_t i = 0; i < list.size(); ++i)
        if (kBakedSizes[i] >= size * 0.95f) return list[i];
    return list.back();
}

Vector2 GlOverlay::Measure(const std::string& text, float size) {
    if (size <= 0) return {};
    // No width limit and no wrapping, so only line breaks in the text start a new line.
    ImVec2 s = Pick(text, size)
                   ->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str(), text.c_str() + text.size());
    return {s.x, s.y};
}

void GlOverlay::Draw(const std::function<unsigned(const Texture&)>& textureId) {
    // Glyphs met this frame for the first time join the atlas now (drawn as "?" once).
    for (const OverlayItem& item : Overlay::Items())
        if (item.kind == OverlayItem::Kind::Text) Overlay::RegisterGlyphs(item.text);
    bool rebuild = TakeGlyphsChanged();
    for (const OverlayItem& item : Overlay::Items()) {
        if (item.kind != OverlayItem::Kind::Text) continue;
        auto cps = DecodeUtf8(item.text);
        // Only texts with kana add to japanese_, but with their other characters too, kanji
        // included. Control characters and those past 0xFFFF are left out.
        if (HasKana(cps))
            for (uint32_t c : cps)
                if (c >= 0x20 && c <= 0xFFFF && japanese_.insert(c).second) rebuild = true;
    }
    // Has to come before NewFrame: ImGui locks the atlas from there to Render, and the text below
    // must pick from the new fonts.
    if (rebuild) BuildFonts();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const OverlayItem& item : Overlay::Items()) {
        const Rect& r = item.rect;
        switch (item.kind) {
            case OverlayItem::Kind::Box:
                // The v coordinates run from 1 to 0 because texture rows start at the bottom and
                // screen rows at the top.
                if (item.texture)
                    dl->AddImage(reinterpret_cast<ImTextureID>(
                                     static_cast<intptr_t>(textureId(*item.texture))),
                                 ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), ImVec2(0, 1),
                                 ImVec2(1, 0), ToImColor(item.color));
                else
                    dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()),
                                      ToImColor(item.color));
                break;
            case OverlayItem::Kind::Texture:
                if (item.texture)
                    dl->AddImage(reinterpret_cast<ImTextureID>(
                                     static_cast<intptr_t>(textureId(*item.texture))),
                                 ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), ImVec2(0, 1),
                                 ImVec2(1, 0), ToImColor(item.color));
                break;
            case OverlayItem::Kind::Text:
                if (item.fontSize > 0 && !item.text.empty())
                    dl->AddText(Pick(item.text, item.fontSize), item.fontSize,
                                ImVec2(item.textPosition.x, item.textPosition.y),
                                ToImColor(item.color), item.text.c_str(),
                                item.text.c_str() + item.text.size());
                break;
        }
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::detail
