/*
 * Looks up shaders by name and stores the values a material passes to them. Shaders are made once
 * and shared by the whole process, while each material has its own id and its own tables of
 * colours, numbers, textures and matrices. Reading a property that was never set gives a neutral
 * default and adds nothing to the tables.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic because materials may be made on several threads at once; counting starts at 1, so the
// first material does not get 0.
std::atomic<uint64_t> nextMaterialId{1};
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static const auto standard = std::make_shared<Shader>("Standard", Kind::Standard);
    static const auto transparent = std::make_shared<Shader>("Transparent", Kind::Transparent);
    static const auto unlit = std::make_shared<Shader>("Unlit", Kind::Unlit);
    static const auto particles = std::make_shared<Shader>("Particles", Kind::Particles);
    if (name == "Standard") return standard;
    if (name == "Transparent") return transparent;
    if (name == "Unlit") return unlit;
    if (name == "Particles") return particles;
    static const std::pair<const char*, Kind> extra[] = {
        {"Sketch", Kind::Sketch},
        {"Hidden/PencilContour", Kind::PencilContour},
        {"Hidden/AmbientOcclusion", Kind::AmbientOcclusion},
        {"Hidden/MotionBlur", Kind::MotionBlur},
        {"Hidden/Bloom", Kind::Bloom},
        {"Hidden/Uber", Kind::Uber},
        {"Hidden/FXAA", Kind::Fxaa}};
    // Shaders never change once made, so every run of the process shares one of each,
    // all made (under the static's own once) the first time any is asked for.
    static const std::map<std::string, std::shared_ptr<Shader>, std::less<>> made = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> m;
        for (auto [shaderName, kind] : extra)
            m[shaderName] = std::make_shared<Shader>(shaderName, kind);
        return m;
    }();
    if (auto it = made.find(name); it != made.end()) return it->second;
    // An unknown name is not an error for the caller: it gets a usable shader, never null.
    Log::Warning("Shader '" + name + "' not found; using Standard");
    return standard;
}

// A null shader becomes Standard, and SetShader ignores null, so a material always has a shader.
Material::Material(std::shared_ptr<Shader> shader)
    : shader_(shader ? std::move(shader) : Shader::Find("Standard")), id_(nextMaterialId++) {}

// The copy gets a fresh id and its own tables, so later changes to one do not show in the other.
// The shader and the texture objects themselves stay shared.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      textures_(other.textures_),
      matrices_(other.matrices_),
      id_(nextMaterialId++) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (shader) shader_ = std::move(shader);
}

void Material::SetColor(const std::string& n, Color c) {
    colors_[n] = c;
}
Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::white() : it->second;
}
void Material::SetFloat(const std::string& n, float v) {
    floats_[n] = v;
}
float Material::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetTexture(const std::string& n, std::shared_ptr<Texture> t) {
    // Creates the slot if needed and replaces only the texture, so an offset or scale set earlier
    // survives.
    textures_[n].texture = std::move(t);
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second.texture;
}
void Material::SetTextureOffset(const std::string& n, Vector2 offset) {
    // May run before SetTexture; the new slot then has no texture yet, and GetTexture returns null
    // for it.
    textures_[n].offset = offset;
}
void Material::SetTextureScale(const std::string& n, Vector2 scale) {
    textures_[n].scale = scale;
}
Vector2 Material::GetTextureOffset(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}
Vector2 Material::GetTextureScale(const std::string& n) const {
    auto it = textures_.find(n);
    // A scale of 1 with the zero offset above leaves texture coordinates unchanged.
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}
bool Material::HasProperty(const std::string& n) const {
    // Tests for an entry, not its value: a texture set to null, or a slot with only an offset,
    // still counts.
    return colors_.count(n) || floats_.count(n) || textures_.count(n) || matrices_.count(n);
}
void Material::SetMatrix(const std::string& n, const Matrix4x4& m) {
    matrices_[n] = m;
}

}  // namespace engine
