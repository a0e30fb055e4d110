#pragma once

#include "engine/input/Input.h"

namespace engine {

// The window's event hook: `sdlEvent` points to an SDL_Event. Keyboard, text, pointer,
// wheel, touch, gamepad and window-focus events go to the current engine's input state
// (for the next frame); gamepads are opened when they are plugged in (and at start, as
// SDL reports those present) and closed when they are pulled out. Pointer and touch
// positions are turned into pixels from the bottom left of the event's window; without
// that window (events made up in tests) the last size reported by a size-changed window
// event is used, 1280x720 before any.
void HandleSdlEvent(const void* sdlEvent);

// Closes every gamepad opened by HandleSdlEvent; for the window before it shuts SDL down.
void CloseSdlGamepads();

namespace input {
// Rumbles the open gamepads and applies the cursor state through SDL; does nothing
// while SDL's game controller or video subsystem is not initialised.
InputBackend SdlBackend();
}  // namespace input

}  // namespace engine
