#include "render/SpeciesIcons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesTable.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace zarnoth {

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

// Far below every map, where no scene camera looks and no scene light or shadow reaches.
constexpr Vector3 kStage{0, -4000, 0};
// Each icon is drawn at twice its size and averaged down: smooth edges without multisampling.
constexpr int kSupersample = 2;
// A narrow lens: a little depth, hardly any distortion.
constexpr float kFieldOfView = 22.0f;
// The share of the frame the animal's longer side takes.
constexpr float kFill = 0.9f;
// Transparent; its colour only shows in the edge pixels a filtered icon blends with.
constexpr Color kBackground{0.8f, 0.82f, 0.85f, 0};
constexpr Color kAmbient{0.48f, 0.48f, 0.52f, 1};
constexpr Color kLightColor{0.82f, 0.8f, 0.76f, 1};

// From the animal's front right, a little above (the animal looks along +Z).
Quaternion ViewRotation() {
    return Quaternion::Euler(20, 215, 0);
}
// The light comes over the camera's left shoulder, from above.
Quaternion LightRotation() {
    return ViewRotation() * Quaternion::Euler(40, 35, 0);
}

// What the icons need from the scene while they are drawn: only their own light, no
// fog, a fixed ambient. Everything is put back when the stage goes, the random
// generator too (the animals draw from it as they wake): whenever the icons are made,
// the game's sequence of draws stays the one its seed gives.
class IconStage {
  public:
    IconStage() : settings_(engine::RenderSettings::Current()), random_(engine::Random::Default()) {
        engine::RenderSettings& rs = engine::RenderSettings::Current();
        rs.fog = false;
        rs.ambientLight = kAmbient;
        // The brightest enabled light lights a camera's view; the scene's step aside.
        const std::vector<engine::Light*> lights = engine::Light::All();
        for (engine::Light* light : lights) {
            light->SetEnabled(false);
            sceneLights_.emplace_back(light);
        }
        root_ = engine::GameObject::Create("SpeciesIconStage");
        root_->transform()->SetPosition(kStage);
        engine::GameObject* lightObject = engine::GameObject::Create("Light", root_->transform());
        lightObject->transform()->SetRotation(LightRotation());
        auto* light = lightObject->AddComponent<engine::Light>();
        light->color = kLightColor;
        light->shadows = engine::LightShadows::None;
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera", root_->transform());
        camera_ = cameraObject->AddComponent<engine::Camera>();
        camera_->clearFlags = engine::CameraClearFlags::SolidColor;
        camera_->backgroundColor = kBackground;
        camera_->targetTexture = std::make_shared<engine::RenderTexture>(
            SpeciesIcons::iconSize * kSupersample, SpeciesIcons::iconSize * kSupersample);
    }
    ~IconStage() {
        // The camera goes with the stage, so frames after this one do not draw it.
        engine::DestroyImmediate(root_);
        for (const auto& light : sceneLights_)
            if (light) light->SetEnabled(true);
        engine::RenderSettings::Current() = settings_;
        engine::Random::Default() = random_;
    }
    IconStage(const IconStage&) = delete;
    IconStage& operator=(const IconStage&) = delete;

    // Draws `animal` and copies the picture into `icon`; false when the backend draws
    // no pixels.
    bool Draw(engine::GameObject& animal, engine::Texture& icon) {
        SpeciesIcons::FrameAnimal(*camera_, animal);
        camera_->Render();
        engine::RenderSystem* renderer = engine::render::Get();
        if (!renderer) return false;
        const engine::PixelImage image = renderer->ReadPixels(*camera_->targetTexture);
        if (image.width != icon.width() * kSupersample ||
            image.height != icon.height() * kSupersample)
            return false;
        Downsample(image, icon);
        return true;
    }

  private:
    // Averages each block of samples, weighting colours by their cover so the edges
    // keep the animal's colour and only lose opacity.
    static void Downsample(const engine::PixelImage& image, engine::Texture& icon) {
        constexpr float kSamples = kSupersample * kSupersample;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < kSupersample; ++sy)
                    for (int sx = 0; sx < kSupersample; ++sx) {
                        // Image rows run from the top, texture rows from the bottom.
                        const int row = (icon.height() - 1 - y) * kSupersample + sy;
                        const size_t at =
                            (static_cast<size_t>(row) * static_cast<size_t>(image.width) +
                             static_cast<size_t>(x * kSupersample + sx)) *
                            4;
                        const float cover = image.rgba[at + 3] / 255.0f;
                        r += image.rgba[at] / 255.0f * cover;
                        g += image.rgba[at + 1] / 255.0f * cover;
                        b += image.rgba[at + 2] / 255.0f * cover;
                        a += cover;
                    }
                const Color c = a > 0 ? Color{r / a, g / a, b / a, a / kSamples}
                                      : Color{kBackground.r, kBackground.g, kBackground.b, 0};
                icon.SetPixel(x, y, c);
            }
        icon.Apply();
    }

    engine::RenderSettings settings_;
    engine::RandomGenerator random_;
    std::vector<engine::Ref<engine::Light>> sceneLights_;
    engine::GameObject* root_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

std::shared_ptr<engine::Texture> BlankIcon(const std::string& name) {
    auto texture =
        std::make_shared<engine::Texture>(SpeciesIcons::iconSize, SpeciesIcons::iconSize);
    texture->name = name;
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->Fill({kBackground.r, kBackground.g, kBackground.b, 0});
    texture->Apply();
    return texture;
}

}  // namespace

SpeciesIconSet& SpeciesIcons::set() {
    return SessionPart<SpeciesIconSet>();
}

bool SpeciesIcons::made() {
    return !set().icons.empty();
}

bool SpeciesIcons::RenderAll() {
    if (made()) {
        for (const auto& icon : set().icons) engine::SpriteRegistry::Register(icon);
        return true;
    }
    const std::vector<SpeciesEntry>& entries = SpeciesTable::current().entries;
    if (entries.empty()) {
        engine::Log::Warning("No species icons: the species catalogue is empty");
        return false;
    }
    std::vector<std::shared_ptr<const engine::Sprite>> icons;
    {
        IconStage stage;
        for (size_t i = 0; i < entries.size(); ++i) {
            const SpeciesEntry& row = entries[i];
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = SpriteName(row.nameID);
            sprite->texture = BlankIcon(sprite->name);
            sprite->size = {static_cast<float>(iconSize), static_cast<float>(iconSize)};
            const int index = static_cast<int>(i);
            if (engine::GameObject* animal = SpeciesUnits::MegerAnimal(index, index)) {
                animal->transform()->SetPositionAndRotation(kStage, Quaternion::identity());
                stage.Draw(*animal, *sprite->texture);
                // Made and dropped within this call: nothing else holds the animal, so it
                // can go at once, even in the middle of a frame.
                engine::DestroyImmediate(animal);
            }
            icons.push_back(std::move(sprite));
        }
    }
    SpeciesIconSet& iconSet = set();
    iconSet.icons = std::move(icons);
    for (const auto& icon : iconSet.icons) engine::SpriteRegistry::Register(icon);
    return true;
}

std::shared_ptr<engine::Texture> SpeciesIcons::GetIcon(int index) {
    const auto sprite = GetSprite(index);
    return sprite ? sprite->texture : nullptr;
}

std::shared_ptr<engine::Texture> SpeciesIcons::GetIcon(std::string_view nameID) {
    const std::vector<SpeciesEntry>& entries = SpeciesTable::current().entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].nameID == nameID) return GetIcon(static_cast<int>(i));
    return nullptr;
}

std::shared_ptr<const engine::Sprite> SpeciesIcons::GetSprite(int index) {
    if (!made()) RenderAll();
    const std::vector<std::shared_ptr<const engine::Sprite>>& icons = set().icons;
    if (index < 0 || static_cast<size_t>(index) >= icons.size()) return nullptr;
    return icons[static_cast<size_t>(index)];
}

std::string SpeciesIcons::SpriteName(std::string_view nameID) {
    return "icon/" + std::string(nameID);
}

void SpeciesIcons::FrameAnimal(engine::Camera& camera, engine::GameObject& animal) {
    const Quaternion rotation = animal.transform()->rotation() * ViewRotation();
    const Quaternion toView = Quaternion::Inverse(rotation);
    // The corners of every part's box, in the view's axes.
    std::vector<Vector3> corners;
    for (const engine::MeshRenderer* r : animal.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->mesh()) continue;
        const engine::Bounds b = r->bounds();
        for (int c = 0; c < 8; ++c)
            corners.push_back(toView * (b.center + Vector3{(c & 1) ? b.extents.x : -b.extents.x,
                                                           (c & 2) ? b.extents.y : -b.extents.y,
                                                           (c & 4) ? b.extents.z : -b.extents.z}));
    }
    if (corners.empty()) corners.push_back(toView * animal.transform()->position());

    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vector3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (const Vector3& c : corners) {
        lo = Vector3::Min(lo, c);
        hi = Vector3::Max(hi, c);
    }
    const float halfDepth = std::max((hi.z - lo.z) * 0.5f, 0.01f);
    const float reach = std::tan(kFieldOfView * 0.5f * engine::Mathf::Deg2Rad) * kFill;
    Vector3 target = (lo + hi) * 0.5f;
    float distance = 0;
    // The nearest distance at which every corner is inside the frame; then the aim is
    // moved to the middle of what the lens shows (nearer corners look larger), twice.
    for (int pass = 0; pass < 3; ++pass) {
        distance = halfDepth + 0.05f;
        for (const Vector3& c : corners) {
            const Vector3 v = c - target;
            distance = std::max(distance, std::max(std::fabs(v.x), std::fabs(v.y)) / reach - v.z);
        }
        if (pass == 2) break;
        float loX = kInf, hiX = -kInf, loY = kInf, hiY = -kInf;
        for (const Vector3& c : corners) {
            const Vector3 v = c - target;
            const float depth = std::max(distance + v.z, 1e-3f);
            loX = std::min(loX, v.x / depth);
            hiX = std::max(hiX, v.x / depth);
            loY = std::min(loY, v.y / depth);
            hiY = std::max(hiY, v.y / depth);
        }
        target += Vector3{(loX + hiX) * 0.5f, (loY + hiY) * 0.5f, 0} * distance;
    }
    const Vector3 eye = target - Vector3::forward() * distance;
    camera.transform()->SetPositionAndRotation(rotation * eye, rotation);
    camera.orthographic = false;
    camera.fieldOfView = kFieldOfView;
    camera.nearClipPlane = std::max(0.01f, (distance - halfDepth) * 0.8f);
    camera.farClipPlane = (distance + halfDepth) * 1.2f + 0.1f;
}

}  // namespace zarnoth
