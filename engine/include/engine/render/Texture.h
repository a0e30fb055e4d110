#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// An RGBA image the backends upload when its version changes.
class Texture {
  public:
    Texture(int width, int height);
    virtual ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    virtual bool isRenderTexture() const { return false; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    std::string name;

    // Pixel (0, 0) is the lower left corner. Out-of-range pixels are ignored / read clear.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Uploads the pixel changes on the next frame.
    void Apply() { ++version_; }
    const std::vector<Color32>& pixels() const { return pixels_; }

    // Textures of one colour, shared.
    static std::shared_ptr<Texture> White();

  protected:
    int width_, height_;
    uint64_t id_;
    uint32_t version_ = 1;
    std::vector<Color32> pixels_;
};

// A texture a camera renders into (species icons, screen passes). Its pixels live
// on the graphics device; `ReadPixels` copies them back when a backend has drawn them.
class RenderTexture : public Texture {
  public:
    // `hdr`: colours beyond 1 are kept (half floats), for post-processing.
    RenderTexture(int width, int height, int depthBits = 24, bool hdr = false);
    bool isRenderTexture() const override { return true; }
    int depthBits() const { return depthBits_; }
    bool hdr() const { return hdr_; }
    // Frames this texture was drawn into by a backend (0 headless).
    int renderCount() const { return renderCount_; }
    void MarkRendered() { ++renderCount_; }

    // A pooled texture of that size, and its return to the pool.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       bool hdr = false);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

  private:
    int depthBits_;
    bool hdr_;
    int renderCount_ = 0;
};

}  // namespace engine
