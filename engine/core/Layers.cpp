/*
 * Keeps the names of layers 0 to 31 in the current engine's run state and turns names into numbers
 * or bit masks.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// A run names its layers as it builds its scenes.
struct LayerNames {
    // Slot 0 gets "Default"; the other 31 start empty.
    std::array<std::string, 32> names{"Default"};
};
std::array<std::string, 32>& Names() {
    return Engine::Current().RunState<LayerNames>().names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    // Layer 0 cannot be renamed.
    if (layer < 1 || layer >= 32 || name.empty()) return false;
    int existing = NameToLayer(name);
    // A name belongs to one layer; repeating it on the same layer succeeds.
    if (existing >= 0 && existing != layer) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace engine
