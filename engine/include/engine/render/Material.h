#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// The built-in shading programs. A shader is found by name; unknown names fall
// back to "Standard" with a warning.
//   "Standard"     lit by the sun and ambient light, shadowed, fogged; _Color, _MainTex
//   "Transparent"  as Standard, alpha-blended, no shadow casting
//   "Unlit"        _Color x _MainTex, no lighting, fogged
//   "Particles"    additive or alpha sprites (used by particle systems)
//   "Sketch"       pencil hatching with an outline: _SketchColor, _OutlineColor, _OutlineWidth,
//                  _ExpandFactor, _Tile (hatch repeats), _MainTex
// Screen passes (Graphics::Blit; the source is _MainTex, a texture named
// _CameraDepthTexture binds that render texture's depth):
//   "Hidden/PencilContour"  pass 0 edges into a texture, pass 1 the pencil composite with
//                           _EdgeTex, _NoiseTex, _EdgeOnly, _ErrorPeriod, _ErrorRange,
//                           _NoiseAmount, _SampleDistance, _EdgeColor, _BackgroundColor
//   "Hidden/AmbientOcclusion", "Hidden/MotionBlur" (each into a smaller texture, the view
//   depth in alpha), "Hidden/Bloom" (0 bright part, 1 down, 2 up), "Hidden/Uber" (the
//   composite: upsampled occlusion and blur, bloom, vignette, colour grading, antialiasing)
//                           the post-processing stages (see PostProcessing.h)
//   "Hidden/FXAA"           antialiasing on its own
class Shader {
  public:
    enum class Kind {
        Standard,
        Transparent,
        Unlit,
        Particles,
        Sketch,
        PencilContour,
        AmbientOcclusion,
        MotionBlur,
        Bloom,
        Uber,
        Fxaa
    };
    static std::shared_ptr<Shader> Find(const std::string& name);
    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    bool transparent() const { return kind_ == Kind::Transparent || kind_ == Kind::Particles; }

    Shader(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

  private:
    std::string name_;
    Kind kind_;
};

// A shader and its named parameters: colours, floats and textures with offset and
// scale ("_MainTex", "_Tile", "_OutlineWidth" ...). Parameters a shader does not
// read are kept, so effects can store theirs on any material.
class Material {
  public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // "_Color"
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    // "_MainTex"
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void SetColor(const std::string& name, Color c);
    Color GetColor(const std::string& name) const;  // white when missing
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;  // 0 when missing
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset);
    void SetTextureScale(const std::string& name, Vector2 scale);
    Vector2 GetTextureOffset(const std::string& name) const;
    Vector2 GetTextureScale(const std::string& name) const;  // (1, 1) when missing
    bool HasProperty(const std::string& name) const;
    void SetMatrix(const std::string& name, const Matrix4x4& m);

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Matrix4x4>& matrices() const { return matrices_; }

    uint64_t id() const { return id_; }

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }

  private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, TextureSlot> textures_;
    std::map<std::string, Matrix4x4> matrices_;
    uint64_t id_;
};

}  // namespace engine
