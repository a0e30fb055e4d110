#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zarnoth {

// The small pictures of the shared UI that no artist made: the loading animations and the
// phone battle controls, drawn in code into textures and registered as sprites so layouts
// can name them.
namespace menu_pictures {

// The loading animations, each the sprites "<set>/0", "<set>/1", ...
inline constexpr std::array<const char*, 3> kLoadingSets = {
    "zarnoth/loading/spin", "zarnoth/loading/walk", "zarnoth/loading/paws"};
inline constexpr const char* kStickBase = "zarnoth/touch/stick_base";
inline constexpr const char* kStickKnob = "zarnoth/touch/stick_knob";
inline constexpr const char* kAttack = "zarnoth/touch/attack";
inline constexpr const char* kChangeRole = "zarnoth/touch/change_role";

// "<set>/<frame>".
std::string FrameName(std::string_view set, int frame);

// Draws and registers every picture above that the sprite registry does not hold yet.
void Register();

}  // namespace menu_pictures

}  // namespace zarnoth
