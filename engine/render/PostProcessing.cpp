/*
 * Holds the switches and settings for post-processing and builds the colour lookup strips it can
 * use. Stage switches and lens settings belong to the current engine run, while layers and image
 * effects are components that list themselves in a registry while enabled. Blit passes its work on
 * to the active renderer. A colour lookup is a cube flattened into one wide texture, and the three
 * ColorLookup functions must agree on that layout.
 */
#include "engine/render/PostProcessing.h"

#include <array>
#include <cmath>
#include <sstream>

#include "Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/OutsideFile.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// The stages and lens that a run picked (its quality level).
struct ProfileState {
    std::array<bool, kPostStageCount> on{};
    PostProcessProfile::DepthOfField lens;
};
std::array<bool, kPostStageCount>& Profile() {
    // Looked up on each call, because the state belongs to whichever engine is current. A
    // reference kept from one run would not follow the next.
    return Engine::Current().RunState<ProfileState>().on;
}
PostProcessProfile::DepthOfField& Lens() {
    return Engine::Current().RunState<ProfileState>().lens;
}
}  // namespace

using LayerRegistry = detail::Registry<PostProcessLayer>;
using EffectRegistry = detail::Registry<ImageEffect>;

float MotionBlurStrength(float strength, float frameSeconds) {
    // A clock that gives no length blurs nothing.
    if (std::isnan(frameSeconds)) return 0;
    // Frames up to the exposure length, zero included, keep the full strength, which also keeps
    // zero out of the division. Longer frames scale it down: one twice as long as the exposure
    // gets half.
    if (frameSeconds <= kMotionBlurExposure) return strength;
    return strength * kMotionBlurExposure / frameSeconds;
}

const char* PostStageName(PostStage stage) {
    switch (stage) {
        case PostStage::AmbientOcclusion:
            return "AmbientOcclusion";
        case PostStage::MotionBlur:
            return "MotionBlur";
        case PostStage::Bloom:
            return "Bloom";
        case PostStage::Vignette:
            return "Vignette";
        case PostStage::ColorGrading:
            return "ColorGrading";
        case PostStage::Antialiasing:
            return "Antialiasing";
    }
    // Reached only by a value outside the enum. There is no default case, so compilers that check
    // switches can warn about a newly added stage.
    return "?";
}

bool PostProcessProfile::IsOn(PostStage stage) {
    return Profile()[static_cast<size_t>(stage)];
}
void PostProcessProfile::SetOn(PostStage stage, bool on) {
    Profile()[static_cast<size_t>(stage)] = on;
}
PostProcessProfile::DepthOfField& PostProcessProfile::depthOfField() {
    // Returns the live settings, so writing through the reference changes the current run at once.
    return Lens();
}
void PostProcessProfile::Reset() {
    Profile().fill(false);
    Lens() = {};
}

void PostProcessLayer::OnEnable() {
    LayerRegistry::Add(this);
}
void PostProcessLayer::OnDisable() {
    LayerRegistry::Remove(this);
    // Whatever was kept from before the layer went off is out of date by the time it is enabled
    // again.
    hasPrevious = false;
}
PostProcessLayer::~PostProcessLayer() {
    LayerRegistry::Remove(this);
}

// Copies settings only; hasPrevious belongs to the running layer and stays as it is.
void PostProcessLayer::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const PostProcessLayer&>(source);
    aoRadius = s.aoRadius;
    aoIntensity = s.aoIntensity;
    motionBlurStrength = s.motionBlurStrength;
    bloomThreshold = s.bloomThreshold;
    bloomIntensity = s.bloomIntensity;
    vignetteIntensity = s.vignetteIntensity;
}

// Finds enabled layers only, so an object whose layer is switched off gives null, just like one
// without a layer.
PostProcessLayer* PostProcessLayer::On(const GameObject* object) {
    for (PostProcessLayer* layer : LayerRegistry::List())
        if (layer->gameObject() == object) return layer;
    return nullptr;
}

void ImageEffect::OnEnable() {
    EffectRegistry::Add(this);
}
void ImageEffect::OnDisable() {
    EffectRegistry::Remove(this);
}
ImageEffect::~ImageEffect() {
    EffectRegistry::Remove(this);
}
const std::vector<ImageEffect*>& ImageEffect::All() {
    return EffectRegistry::List();
}

void Graphics::Blit(RenderTexture& source, RenderTexture* destination, Material& material,
                    int pass) {
    RenderSystem* r = render::Get();
    if (!r) {
        Log::Error("Graphics::Blit without a renderer");
        return;
    }
    r->Blit(source, destination, material, pass);
}

// Lays out size tiles of size by size pixels side by side: blue picks the tile, red the column in
// it and green the row. At size 16 the strip is 256 by 16, and r = 3, g = 5, b = 2 lands on pixel
// (35, 5) with the colour (0.2, 0.333, 0.133). Size must be at least 2, as the colours divide by
// size - 1.
std::shared_ptr<Texture> ColorLookup::Neutral(int size) {
    auto strip = std::make_shared<Texture>(size * size, size);
    strip->wrapMode = TextureWrapMode::Clamp;
    strip->name = "neutral";
    const float top = static_cast<float>(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r)
                strip->SetPixel(b * size + r, g,
                                {static_cast<float>(r) / top, static_cast<float>(g) / top,
                                 static_cast<float>(b) / top, 1});
    return strip;
}

// Reads a .cube text file into the strip layout of Neutral. Every failure returns null with the
// reason in error.
std::shared_ptr<Texture> ColorLookup::LoadCube(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadOutsideFile(path, kContentFile, text, error)) return nullptr;
    std::istringstream in(text);
    int size = 0;
    std::vector<Color> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "LUT_3D_SIZE") {
            words >> size;
            // A size that cannot be read becomes 0 and is refused here too. The upper limit keeps
            // size^3 at 262144 and the strip at 4096 pixels wide.
            if (size < 2 || size > 64) {
                error = path + ": LUT_3D_SIZE must be 2 to 64";
                return nullptr;
            }
            continue;
        }
        if (first == "TITLE" || first == "DOMAIN_MIN" || first == "DOMAIN_MAX") continue;
        // Starts again from the whole line, because reading the first word has already used up the
        // red value.
        std::istringstream values(line);
        float r = 0, g = 0, b = 0;
        if (!(values >> r >> g >> b)) {
            error = path + ": unreadable line \"" + line + "\"";
            return nullptr;
        }
        entries.push_back({r, g, b, 1});
    }
    // Compared at the end, once both the size and the entries are known, so the fill loop below
    // can neither run past the entries nor leave pixels unset.
    if (size == 0 || entries.size() != static_cast<size_t>(size * size * size)) {
        error = path + ": expected LUT_3D_SIZE and size^3 entries";
        return nullptr;
    }
    auto strip = std::make_shared<Texture>(size * size, size);
    strip->wrapMode = TextureWrapMode::Clamp;
    strip->name = path;
    // Red changes fastest, then green, then blue.
    size_t i = 0;
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) strip->SetPixel(b * size + r, g, entries[i++]);
    return strip;
}

// Tells whether a strip would leave colours unchanged. Alpha is not looked at, and a strip of the
// wrong shape is not neutral.
bool ColorLookup::IsNeutral(const Texture& strip) {
    const int size = strip.height();
    if (size < 2 || strip.width() != size * size) return false;
    const float top = static_cast<float>(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                const Color c = strip.GetPixel(b * size + r, g);
                const float want[3] = {static_cast<float>(r) / top, static_cast<float>(g) / top,
                                       static_cast<float>(b) / top};
                const float got[3] = {c.r, c.g, c.b};
                // Allows half an 8-bit step plus a little float error, since stored colours may be
                // rounded. At size 32 the first red step is 1/31 = 0.03226, stored as 8/255 =
                // 0.03137; the gap of 0.0009 is under the limit of about 0.0021.
                for (int k = 0; k < 3; ++k)
                    if (std::fabs(want[k] - got[k]) > 0.5f / 255.0f + 1e-4f) return false;
            }
    return true;
}

}  // namespace engine
