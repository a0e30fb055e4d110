/*
 * Holds images in main memory as rows of 8-bit colours, each under an id by which a renderer can
 * keep its own GPU copy. The destructor notes that id so the copy can be freed later. Render
 * textures add depth and HDR settings and can be borrowed from a small pool kept per thread.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "GpuLifetime.h"

namespace engine {

namespace {
// Atomic, so textures made on several threads still get different ids.
std::atomic<uint64_t> nextTextureId{1};
uint8_t ToByte(float v) {
    // Clamps first, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives
    // 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Texture::Texture(int width, int height)
    : width_(std::clamp(width, 1, 8192)),
      height_(std::clamp(height, 1, 8192)),
      id_(nextTextureId++) {
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_),
                   Color32{255, 255, 255, 255});
}

Texture::~Texture() {
    detail::NoteReleasedTexture(id_);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows lie one after another: in a texture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
        Color32::From(c);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]
        .ToColor();
}

void Texture::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1);
    return white;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, bool hdr)
    : Texture(width, height), depthBits_(depthBits), hdr_(hdr) {
    wrapMode = TextureWrapMode::Clamp;
}

namespace {
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    // Render textures live on one run's graphics device, so each thread pools its own.
    static thread_local std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           bool hdr) {
    auto& pool = Pool();
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i]->width() == width && pool[i]->height() == height &&
            pool[i]->depthBits() == depthBits && pool[i]->hdr() == hdr) {
            auto t = pool[i];
            // Leaves the pool while borrowed, so the next request cannot get the same texture.
            // Nothing here resets its settings or contents.
            pool.erase(pool.begin() + static_cast<long>(i));
            return t;
        }
    return std::make_shared<RenderTexture>(width, height, depthBits, hdr);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    // A small pool: screen passes reuse a couple of sizes.
    if (texture && Pool().size() < 16) Pool().push_back(texture);
}

}  // namespace engine
