#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine::input {

// Adds the input state to `engine` (once; a second call returns the same one) with the
// SDL backend for rumble and cursor, which stays idle while SDL is not initialised.
// The window connects its event pump with SetEventHook(&engine::HandleSdlEvent); its
// events must be pumped before the input system's OnFrameBegin (install the window
// first, or pump before Engine::Frame) to land in the same frame.
Input& Install(Engine& engine);

}  // namespace engine::input
