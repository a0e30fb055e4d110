#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"

namespace engine::detail {

// The window backend: SDL2 window, OpenGL 3.3 core, Dear ImGui overlay.
// Null with an error text when no window or context can be made.
std::unique_ptr<RenderSystem> CreateGlRenderer(const RenderOptions& options, std::string& error);

}  // namespace engine::detail
