#pragma once

namespace engine {
class Transform;
}

namespace zarnoth {

// A menu's scrolling list (its "Scroll" object) scrolling up and down only, with a bar in the
// menus' colours; the viewport takes back the room of the missing horizontal bar, less
// `heightInset` pixels of its height.
void StyleMenuList(engine::Transform& list, float heightInset = 0);

}  // namespace zarnoth
