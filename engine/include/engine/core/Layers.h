#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// 32 object layers, some with names ("Default" is 0); masks are bit sets of layers.
namespace LayerMask {
inline constexpr uint32_t kEverything = 0xFFFFFFFFu;
// -1 when no layer has that name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
// Names a layer (1..31); false when the index is out of range or the name is taken.
bool SetLayerName(int layer, std::string name);
uint32_t GetMask(std::initializer_list<std::string_view> names);
inline constexpr uint32_t Bit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
}  // namespace LayerMask

}  // namespace engine
