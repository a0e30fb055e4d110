#include "engine/core/Layers.h"

#include <array>

#include "engine/core/StaticState.h"

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    // A run names its layers as it builds its scenes, on its own thread.
    static thread_local std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 1 || layer >= 32 || name.empty()) return false;
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void LayerMask::ResetNames() {
    auto& n = Names();
    n.fill({});
    n[0] = "Default";
}

namespace {
const bool registered = StaticState::Register("LayerMask", &LayerMask::ResetNames);
}

}  // namespace engine
