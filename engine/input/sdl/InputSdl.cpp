/*
 * Turns SDL events into the engine's input events and posts them to the current Input.
 * HandleSdlEvent is the way in: it picks a translator by event type, and keys or buttons that
 * translate to KeyCode::None are not posted. Opened game controllers live in a shared list that
 * device-added events fill and that removal events or CloseSdlGamepads drain. Requests in the
 * other direction, rumble and cursor state, come through the function pointers that SdlBackend
 * returns, and rumble walks the same list. The list and the fallback window size are plain globals
 * with no lock, so calls must not overlap between threads.
 */
#include "engine/input/InputSdl.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The id is SDL's instance id, which stays the same while the pad is connected and is what a
// removal event carries. The list entry owns the controller handle, so the handle has to be closed
// before its entry is dropped.
struct Gamepad {
    SDL_JoystickID id;
    SDL_GameController* controller;
};

std::vector<Gamepad> gGamepads;
// Last known window size, used when an event's window id finds no window. HandleWindowEvent keeps
// it current. The height matters most, because pointer y is flipped against it.
int gFallbackWidth = 1280;
int gFallbackHeight = 720;

// With no current Input the event is dropped, not queued for a later one.
void Post(InputEvent event) {
    if (Input* in = Input::current()) in->Post(std::move(event));
}

// Names a key by the symbol its layout gives. The three range tests count from the first member,
// so KeyCode must keep its letters, digits and F-keys in unbroken runs in SDL's order: SDLK_d is 3
// past SDLK_a and becomes KeyCode::A + 3. None tells the caller to try the key's position instead.
KeyCode FromKeycode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// Layouts without Latin letters (Cyrillic, Greek ...) give symbols we do not name; the
// key's position then stands in, so W-A-S-D still moves.
KeyCode FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // The scancodes run 1 to 9 and then 0, unlike the key symbols, so the run starts at Alpha1 and
    // zero needs its own test. SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1 and gives Alpha1 + 2.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code == SDL_SCANCODE_0) return KeyCode::Alpha0;
    return KeyCode::None;
}

// SDL numbers the middle button before the right one, while here right is Mouse1 and middle is
// Mouse2, so an offset from the left button would swap them.
KeyCode FromMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        case SDL_BUTTON_X1:
            return KeyCode::Mouse3;
        case SDL_BUTTON_X2:
            return KeyCode::Mouse4;
        default:
            return KeyCode::None;
    }
}

// Buttons without a case, such as paddles, give None, and the caller then posts nothing.
KeyCode FromGamepadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return KeyCode::GamepadGuide;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return KeyCode::GamepadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return KeyCode::GamepadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadDpadRight;
        default:
            return KeyCode::None;
    }
}

void PostGamepadAxis(Uint8 axis, Sint16 value) {
    // A Sint16 reaches one step further down than up: 32767 gives exactly 1, but -32768 would give
    // about -1.00003, hence the floor at -1. Triggers rest at 0, so they end up in 0 to 1. No dead
    // zone is applied here, so small stick drift is passed on.
    const float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return Post(input_event::GamepadAxisMoved{GamepadAxis::LeftX, v});
        // SDL's stick y grows downwards; ours grows upwards.
        case SDL_CONTROLLER_AXIS_LEFTY:
            return Post(input_event::GamepadAxisMoved{GamepadAxis::LeftY, -v});
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return Post(input_event::GamepadAxisMoved{GamepadAxis::RightX, v});
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return Post(input_event::GamepadAxisMoved{GamepadAxis::RightY, -v});
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return Post(input_event::GamepadAxisMoved{GamepadAxis::LeftTrigger, v});
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return Post(input_event::GamepadAxisMoved{GamepadAxis::RightTrigger, v});
        default:
            return;
    }
}

// The size of the window an event belongs to, in the units of its pointer positions.
void WindowSize(Uint32 windowId, int& width, int& height) {
    // The fallback goes in first, so both outputs hold a usable size even when the window is
    // already gone.
    width = gFallbackWidth;
    height = gFallbackHeight;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowSize(window, &width, &height);
}

// SDL measures y down from the top edge and the engine measures it up from the bottom. In a window
// 720 high, SDL's y of 100 becomes 620. The width is fetched just because WindowSize fills both.
Vector2 PointerPosition(Uint32 windowId, Sint32 x, Sint32 y) {
    int w = 0, h = 0;
    WindowSize(windowId, w, h);
    return {static_cast<float>(x), static_cast<float>(h - y)};
}

// Opens the pad first and looks for duplicates afterwards, since the instance id is read from the
// open controller. A pad that fails to open is logged and never enters the list, and a connection
// event is posted just for a pad that was not listed yet.
void OpenGamepad(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Gamepad ") + std::to_string(deviceIndex) +
                     " could not be opened: " + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const bool known = std::any_of(gGamepads.begin(), gGamepads.end(),
                                   [&](const Gamepad& g) { return g.id == id; });
    if (known) {
        // SDL counts opens; this one is balanced so one close still releases the pad.
        SDL_GameControllerClose(controller);
        return;
    }
    gGamepads.push_back({id, controller});
    // SDL may have no name for a pad and return null, which must not reach the string
    // concatenation.
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    Post(input_event::GamepadConnection{true});
}

// An id that is not in the list, for example of a pad that failed to open, is ignored, so no
// disconnection is posted without an earlier connection.
void CloseGamepad(SDL_JoystickID id) {
    auto it = std::find_if(gGamepads.begin(), gGamepads.end(),
                           [&](const Gamepad& g) { return g.id == id; });
    if (it == gGamepads.end()) return;
    SDL_GameControllerClose(it->controller);
    gGamepads.erase(it);
    Post(input_event::GamepadConnection{false});
}

// Sizes of zero or less are skipped, so the fallback size stays positive.
void HandleWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.data1 > 0 && e.data2 > 0) {
        gFallbackWidth = e.data1;
        gFallbackHeight = e.data2;
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Post(input_event::FocusLost{});
    }
}

// Sends the same request to each listed pad. Strengths are expected in 0 to 1 and the duration
// must not be negative, as neither is clamped from below here; a strength of 0.5 becomes 32767 of
// 65535.
void Rumble(const RumbleRequest& r) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Worked out in double, because a float cannot hold the largest Uint32 exactly. 2.5 seconds
    // give 2500 ms, and longer times than a Uint32 can carry are cut to its maximum instead of
    // overflowing the cast.
    const double ms = std::min<double>(r.seconds * 1000.0, std::numeric_limits<Uint32>::max());
    for (const Gamepad& g : gGamepads)
        SDL_GameControllerRumble(g.controller, static_cast<Uint16>(r.lowFrequency * 65535.0f),
                                 static_cast<Uint16>(r.highFrequency * 65535.0f),
                                 static_cast<Uint32>(ms));
}

// Locked uses SDL's relative mode and hides the cursor even if visible is true. Confined grabs the
// window instead, and both are switched off again when another mode is set.
void ApplyCursor(bool visible, CursorLockMode lock) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible && lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
    SDL_Window* window = SDL_GetMouseFocus();
    // No window has mouse focus while the pointer is outside, so the one with keyboard focus is
    // used. If there is neither, the grab stays as it was.
    if (!window) window = SDL_GetKeyboardFocus();
    if (window) SDL_SetWindowGrab(window, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

// The pointer must lead to a complete SDL_Event, since the cast cannot check it. Null and event
// types without a case are ignored.
void HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = FromKeycode(e.key.keysym.sym);
            // The symbol wins over the position: on a French layout the key in the Q place sends
            // SDLK_a and is reported as A. Position counts just for symbols that FromKeycode
            // cannot name.
            if (key == KeyCode::None) key = FromScancode(e.key.keysym.scancode);
            // A held key arrives as further key-downs; they are posted too, with the repeat flag
            // set so that Input can tell them from a fresh press.
            if (key != KeyCode::None)
                Post(input_event::Key{key, e.type == SDL_KEYDOWN, e.key.repeat != 0});
            break;
        }
        case SDL_TEXTINPUT:
            // The length is bounded by the array, so the copy stays inside it even if no
            // terminator is found.
            Post(input_event::Text{
                std::string(e.text.text, strnlen(e.text.text, sizeof e.text.text))});
            break;
        case SDL_MOUSEMOTION:
            // The relative y is negated to match the flipped position: an upward move with yrel -5
            // is posted as +5.
            Post(input_event::PointerMoved{
                PointerPosition(e.motion.windowID, e.motion.x, e.motion.y),
                Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel))});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The press happens where the pointer is, even if no motion told us so.
            Post(input_event::PointerMoved{
                PointerPosition(e.button.windowID, e.button.x, e.button.y), Vector2{}});
            const KeyCode key = FromMouseButton(e.button.button);
            if (key != KeyCode::None) Post(input_event::Key{key, e.type == SDL_MOUSEBUTTONDOWN});
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports the amounts with opposite sign;
            // multiplying by -1 brings them back to the normal direction.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Post(input_event::Scroll{Vector2(e.wheel.preciseX, e.wheel.preciseY) * sign});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled by its
            // size and y is flipped. A y of 0.25 in a window 720 high becomes 0.75 * 720 = 540.
            int w = 0, h = 0;
            WindowSize(e.tfinger.windowID, w, h);
            const Vector2 position(e.tfinger.x * static_cast<float>(w),
                                   (1.0f - e.tfinger.y) * static_cast<float>(h));
            using Kind = input_event::Touch::Kind;
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down
                              : e.type == SDL_FINGERUP ? Kind::Up
                                                       : Kind::Moved;
            Post(input_event::Touch{e.tfinger.fingerId, kind, position});
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = FromGamepadButton(e.cbutton.button);
            if (key != KeyCode::None)
                Post(input_event::Key{key, e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            PostGamepadAxis(e.caxis.axis, e.caxis.value);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The field "which" changes meaning here: for an added device it is a device index,
            // for a removed one it is the instance id. The two must not be interchanged.
            OpenGamepad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        default:
            break;
    }
}

// Closes the handles without posting disconnections, unlike CloseGamepad. It belongs before SDL
// shuts down, while the handles are still valid. A second call finds an empty list and does
// nothing.
void CloseSdlGamepads() {
    for (const Gamepad& g : gGamepads) SDL_GameControllerClose(g.controller);
    gGamepads.clear();
}

namespace input {
// The order in the braces must match the members of InputBackend. Both functions return early
// while their SDL subsystem is not running, so the backend can be handed out before SDL starts.
InputBackend SdlBackend() {
    return {&Rumble, &ApplyCursor};
}
}  // namespace input

}  // namespace engine
