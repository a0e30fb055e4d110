#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase : unsigned char { Began, Moved, Stationary, Ended };

// One finger on the screen in this frame. `fingerId` is small and stays the same while
// the finger is down (the lowest id no other current touch uses). Position and delta
// are screen pixels, origin bottom left; delta is the movement since the last frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode : unsigned char {
    None,      // free pointer
    Locked,    // hidden and held in place; only movement is reported, and it works no UI control
    Confined,  // kept inside the window
};

// A rumble of the gamepad's low- and high-frequency motors, strengths in [0, 1].
struct RumbleRequest {
    float lowFrequency = 0;
    float highFrequency = 0;
    float seconds = 0;
    double requestedAt = 0;  // unscaled game time of the request
};

// What a platform backend does for the input state: start a rumble, show, hide or
// lock the pointer. Either may be empty.
struct InputBackend {
    std::function<void(const RumbleRequest&)> rumble;
    std::function<void(bool visible, CursorLockMode lock)> applyCursor;
};

// The frame's input state, as an engine system. Backends post events at any time; at
// the start of each frame (OnFrameBegin) the events gathered since the previous frame
// are applied in order and become this frame's state, which stays fixed until the next
// frame. So GetKeyDown is true in exactly one frame per press, GetKey while the key is
// down, GetKeyUp in exactly one frame per release; a key pressed and released between
// two frames reads as pressed and released in the same frame (and not held).
//
// The queries are static and read the current engine's input state; without one they
// read as nothing pressed and every axis at 0.
//
// Axes (GetAxis / GetAxisRaw):
//   "Horizontal"  D or Right arrow +1, A or Left arrow -1, plus the left stick's x
//   "Vertical"    W or Up arrow +1, S or Down arrow -1, plus the left stick's y
//   "Mouse X"     pointer movement this frame × 0.1 per pixel, plus the right stick's x
//   "Mouse Y"     the same upwards, plus the right stick's y
//   "Mouse ScrollWheel"  wheel notches up this frame × 0.1
// Opposite keys cancel (A and D together give 0). Sticks have a dead zone of 0.19:
// smaller values read 0, larger ones are rescaled so the stick still reaches 1.
// "Horizontal" and "Vertical" are clamped to [-1, 1]; the pointer axes are not (a fast
// flick gives more than 1), though their stick part stays within [-1, 1].
// GetAxisRaw gives the keys' value directly. GetAxis smooths the keys' part: it moves
// towards the keys' value at 3 per second of real time, falls back to 0 at 3 per second
// once the keys are let go, and jumps to 0 first when the keys point the other way; the
// stick part is added unsmoothed and the sum clamped. The pointer axes are never smoothed.
//
// Virtual buttons (GetButton...): "Submit" Return, keypad Enter or gamepad A; "Cancel"
// Escape or gamepad B; "Jump" Space; "Fire1" left pointer button or Left Ctrl; "Fire2"
// right pointer button or Left Alt. Unknown axis or button names log an error (once
// per name) and read as 0 / not pressed.
class Input : public EngineSystem {
  public:
    void OnFrameBegin() override;
    void OnFrameEnd() override;

    // Queues an event for the next frame.
    void Post(InputEvent event);
    void SetBackend(InputBackend backend) { backend_ = std::move(backend); }
    // Hands each frame's applied events to `recorder` (not owned; null: none).
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // Takes each frame's events from `replay` (not owned) and drops the devices' events;
    // null: live input.
    void SetReplay(InputReplay* replay) { replay_ = replay; }

    // The current engine's input state, or null when it has none.
    static Input* current();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Pointer buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // The value of one gamepad axis, without dead zone.
    static float GetGamepadAxis(GamepadAxis axis);

    // Pointer position in screen pixels, origin at the bottom left of the window,
    // (width, height) at the top right; z is 0.
    static Vector3 mousePosition();
    // Pointer movement this frame in pixels, y up.
    static Vector2 mouseDelta();
    // Wheel notches this frame: y positive away from the player.
    static Vector2 mouseScrollDelta();
    // A key, pointer button or gamepad button is down / went down this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame, UTF-8. As in a text box, Backspace (also auto-repeated)
    // adds "\b" and Return or keypad Enter adds "\n", in typing order.
    static const std::string& inputString();

    static int touchCount();
    // Touch i of this frame (0 <= i < touchCount()); out of range logs an error and
    // gives a default touch.
    static Touch GetTouch(int index);

    static int gamepadCount();

    // Cursor state, applied by the backend at the end of the frame.
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);
    static CursorLockMode cursorLockState();
    static void SetCursorLockState(CursorLockMode mode);

    // Asks the open gamepads to rumble: both motors' strengths (clamped to [0, 1]) for
    // `seconds`; a new request replaces the running one. The request is kept so it can
    // be read back.
    static void Rumble(float lowFrequency, float highFrequency, float seconds);
    static const RumbleRequest& lastRumble();
    static int rumbleCount();

  private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    struct TouchRecord {
        std::int64_t finger = 0;
        Touch touch;
        Vector2 previous;
        bool endNextFrame = false;
    };
    struct KeyAxis {
        KeyCode positive[2];
        KeyCode negative[2];
        GamepadAxis stick;
        float smoothed = 0;
    };

    void Apply(const input_event::Key& e);
    void Apply(const input_event::PointerMoved& e);
    void Apply(const input_event::Scroll& e);
    void Apply(const input_event::Text& e);
    void Apply(const input_event::Touch& e);
    void Apply(const input_event::GamepadAxisMoved& e);
    void Apply(const input_event::GamepadConnection& e);
    void Apply(const input_event::FocusLost& e);
    void Press(KeyCode key);
    void Release(KeyCode key);
    void StartTouchFrame();
    void UpdateAxes(float dt);
    float KeyValue(const KeyAxis& axis) const;
    float StickValue(GamepadAxis axis) const;
    const ButtonState& state(KeyCode key) const { return keys_[static_cast<std::size_t>(key)]; }
    bool ReadAxis(std::string_view name, bool raw, float& out) const;
    bool ReadButton(std::string_view name, bool ButtonState::*field) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;

    std::vector<InputEvent> pending_;
    std::array<ButtonState, kKeyCodeCount> keys_{};
    Vector2 pointer_;
    Vector2 pointerDelta_;
    Vector2 scroll_;
    std::string text_;
    std::vector<TouchRecord> touches_;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> gamepadAxes_{};
    int gamepads_ = 0;
    KeyAxis horizontal_{
        {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}, GamepadAxis::LeftX};
    KeyAxis vertical_{
        {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}, GamepadAxis::LeftY};
    bool cursorVisible_ = true;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorApplied_ = false;
    bool appliedVisible_ = true;
    CursorLockMode appliedLock_ = CursorLockMode::None;
    RumbleRequest lastRumble_;
    int rumbleCount_ = 0;
    InputBackend backend_;
    InputRecorder* recorder_ = nullptr;
    InputReplay* replay_ = nullptr;
    mutable std::set<std::string, std::less<>> reportedNames_;
};

}  // namespace engine
