#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/gui/GUI.h"

namespace zarnoth {

// The overlays' two shapes: a label with a thin dark shadow on each corner, drawn at
// `alpha`, and a solid box of one colour (its 1x1 texture is the context state's).
void DrawGUI(const engine::Rect& rect, const std::string& str, engine::GUIStyle& style,
             float alpha);
void SetBackgroundColor(const engine::Rect& rect, engine::Color color);

}  // namespace zarnoth
