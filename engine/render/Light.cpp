/*
 * Keeps the registry of enabled lights, picks the sun from it, and gives access to the scene's
 * render settings, which belong to the current run.
 */
#include "engine/render/Light.h"

#include "Registry.h"
#include "engine/core/Engine.h"

namespace engine {

using LightRegistry = detail::Registry<Light>;

void Light::OnEnable() {
    LightRegistry::Add(this);
}
void Light::OnDisable() {
    LightRegistry::Remove(this);
}
Light::~Light() {
    LightRegistry::Remove(this);
}
const std::vector<Light*>& Light::All() {
    return LightRegistry::List();
}

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : All())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void Light::CopyAuthored(const Component& source) {
    // Unchecked cast: source must be a Light.
    const auto& s = static_cast<const Light&>(source);
    color = s.color;
    intensity = s.intensity;
    shadows = s.shadows;
    shadowStrength = s.shadowStrength;
}

RenderSettings& RenderSettings::Current() {
    // The sky, fog and ambient light of the scene that the run shows.
    return Engine::Current().RunState<RenderSettings>();
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

}  // namespace engine
