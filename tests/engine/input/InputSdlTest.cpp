/*
 * Checks the translation of SDL events into the engine's input state. Most tests build events by
 * hand, pass them to HandleSdlEvent, step one frame and query Input, so they run without SDL being
 * started. A second fixture starts SDL with offscreen video to cover what needs the library
 * itself: opening and rumbling a virtual gamepad, a real window's height, and the cursor. In both,
 * events show in the queries only after the engine has stepped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/input/Install.h"

using namespace engine;

namespace {

// SDL events made up by hand: no SDL initialisation is needed to translate them.
SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
              bool repeat = false) {
    // Value initialisation zeroes the whole union, so fields not set here, such as the window id,
    // read as 0.
    SDL_Event e{};
    e.type = type;
    // sym depends on the keyboard layout and the scancode on the key's place. In the table, sym
    // 0x0446 with SDL_SCANCODE_W must read as W, through the scancode.
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the zeroed last byte then ends the
    // string, however long the input.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Position and relative motion are separate fields: the first sets the pointer, the second
    // feeds the mouse axes.
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Wheel(float y, bool flipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The integer field drops a fraction that preciseY keeps; whole numbers give the same value in
    // both.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    // The range is -32768 to 32767, so the two ends differ in magnitude by one.
    e.caxis.value = value;
    return e;
}
SDL_Event Window(SDL_WindowEventID id, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    // For a size change these are the new width and height; the focus event leaves them at 0.
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

class InputSdlTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        input::Install(*engine);
        // Positions flip against this size: SDL counts y from the top, the game from the bottom.
        Send({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600)});
    }
    void Send(const std::vector<SDL_Event>& events) {
        // Events are handed over in order and take effect in the following Step.
        for (const SDL_Event& e : events) HandleSdlEvent(&e);
    }
};

struct SdlCase {
    const char* name;
    std::vector<SDL_Event> before;  // sent and applied in a first frame
    std::vector<SDL_Event> events;  // sent before the frame that is checked
    // Runs after the second frame, so GetKeyDown and its kin refer to events, while the held state
    // includes before.
    std::function<void()> check;
};

TEST_F(InputSdlTest, SdlEventsLandInTheFrameState) {
    const SdlCase cases[] = {
        {"key down",
         {},
         {Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W)},
         [] {
             // One press shows both as a key and on the axis that W drives.
             EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
             EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
         }},
        {"key up",
         {Key(SDL_KEYDOWN, SDLK_LSHIFT)},
         {Key(SDL_KEYUP, SDLK_LSHIFT)},
         [] {
             EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
             EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
         }},
        {"auto-repeat is no new press",
         {Key(SDL_KEYDOWN, SDLK_q)},
         {Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, true)},
         [] {
             // The repeat leaves the key held without starting a new press.
             EXPECT_TRUE(Input::GetKey(KeyCode::Q));
             EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
         }},
        {"a Cyrillic layout's key falls back to its position",
         {},
         {Key(SDL_KEYDOWN, 0x0446, SDL_SCANCODE_W)},
         [] { EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)); }},
        {"function and arrow keys",
         {},
         {Key(SDL_KEYDOWN, SDLK_F12), Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_2)},
         [] {
             EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
             EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha2));
             // The left arrow drives the axis to its negative end.
             EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
         }},
        {"text",
         {},
         {Text("竞技场"), Text(" Арена 1")},
         [] { EXPECT_EQ(Input::inputString(), "竞技场 Арена 1"); }},
        {"pointer motion, y from the bottom",
         {},
         {Motion(100, 50, 4, 6)},
         [] {
             // 600 - 50 = 550. The axes take a tenth of the motion, and y changes sign: 6 down
             // becomes -0.6.
             EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));
             EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.4f, 1e-6f);
             EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.6f, 1e-6f);
         }},
        {"right button press where the pointer is",
         {},
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 100)},
         [] {
             EXPECT_TRUE(Input::GetMouseButtonDown(1));
             EXPECT_FALSE(Input::GetMouseButton(0));
             EXPECT_EQ(Input::mousePosition(), Vector3(20, 500, 0));
             // The press moves the pointer to (20, 600 - 100) but counts as no motion.
             EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));
         }},
        {"left and middle buttons",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0)},
         {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0)},
         [] {
             // The game numbers left, right and middle as 0, 1 and 2, whereas SDL has the middle
             // button before the right one.
             EXPECT_TRUE(Input::GetMouseButtonUp(0));
             EXPECT_TRUE(Input::GetMouseButton(2));
         }},
        {"wheel, natural scrolling flipped back",
         {},
         {Wheel(1, false), Wheel(3, true)},
         [] {
             // The flipped event counts negatively: 1 - 3 = -2, and the axis takes a tenth of
             // that.
             EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
             EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), -0.2f, 1e-6f);
         }},
        {"touch",
         {},
         {Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.25f)},
         [] {
             ASSERT_EQ(Input::touchCount(), 1);
             const Touch t = Input::GetTouch(0);
             EXPECT_EQ(t.phase, TouchPhase::Began);
             // The game's finger number is a small index and not SDL's id of 123456789. The
             // position is 0.25 * 800 = 200 and 600 - 0.25 * 600 = 450.
             EXPECT_EQ(t.fingerId, 0);
             EXPECT_EQ(t.position, Vector2(200, 450));
         }},
        {"touch moved",
         {Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)},
         {Finger(SDL_FINGERMOTION, 5, 0.5f, 0.25f)},
         [] {
             ASSERT_EQ(Input::touchCount(), 1);
             EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
             // Moving from 0.5 to 0.25 of the height goes up by a quarter of 600, which is
             // positive with y counted from the bottom.
             EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 150));
         }},
        {"touch ended",
         {Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)},
         {Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
         [] {
             // A lifted finger is still listed in the frame that reports its end.
             ASSERT_EQ(Input::touchCount(), 1);
             EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
         }},
        {"gamepad A submits",
         {},
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)},
         [] {
             EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadA));
             EXPECT_TRUE(Input::GetButtonDown("Submit"));
         }},
        {"gamepad B released",
         {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)},
         {PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)},
         [] { EXPECT_TRUE(Input::GetButtonUp("Cancel")); }},
        {"sticks: SDL's y down is our y up",
         {},
         {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767),
          PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)},
         [] {
             // Both ends of SDL's range must give exactly 1: -32768 after the sign change, and
             // 32767 on the other two axes.
             EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
             EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
             EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
         }},
        {"losing focus releases held keys",
         {Key(SDL_KEYDOWN, SDLK_SPACE), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0)},
         {Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         [] {
             // No key-up event was sent; the loss of focus itself has to produce the releases, or
             // the keys would stay held.
             EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
             EXPECT_TRUE(Input::GetMouseButtonUp(0));
             EXPECT_FALSE(Input::anyKey());
         }},
        {"events of no interest change nothing",
         {},
         {Key(SDL_KEYDOWN, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_TOUCHPAD),
          Button(SDL_MOUSEBUTTONDOWN, 9, 0, 600)},
         [] {
             EXPECT_FALSE(Input::anyKey());
             // Button 9 was sent at (0, 600), which flips to (0, 0).
             EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
         }},
    };
    for (const SdlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case drops keys still held from the last one. The size sent in SetUp is
        // not sent again, yet the cases still count on 800 by 600, so it must outlast the engine.
        engine = std::make_unique<Engine>();
        input::Install(*engine);
        Send(c.before);
        // Ends the frame of the preparing events, so that their presses are old by the time of the
        // check.
        Step();
        Send(c.events);
        Step();
        c.check();
    }
}

TEST_F(InputSdlTest, ANullEventIsIgnored) {
    // The handler is called with no event at all; the step after it shows that no key state
    // changed.
    HandleSdlEvent(nullptr);
    Step();
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputSdlTest, WithoutSdlTheBackendStaysIdle) {
    // No SDL subsystem is up: rumble and cursor requests are recorded, nothing is sent.
    Input::Rumble(0.5f, 0.5f, 0.2f);
    Input::SetCursorLockState(CursorLockMode::Confined);
    Step();
    // The request is counted even though there is no gamepad to receive it.
    EXPECT_EQ(Input::rumbleCount(), 1);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Confined);
    // May be called with no gamepad open and SDL not running.
    CloseSdlGamepads();
}

}  // namespace

// With SDL running (offscreen video, a virtual gamepad): plugging in opens the pad,
// its buttons arrive, a rumble request reaches its motors, and pointer positions flip
// against the real window's height.
class InputSdlLiveTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL picks its video driver during SDL_Init, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Where SDL cannot start, the test is skipped and not failed. TearDown still runs then.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "SDL cannot start here: " << SDL_GetError();
        input::Install(*engine);
    }
    void TearDown() override {
        // The gamepads must be closed while SDL is still up, so this comes before SDL_Quit.
        CloseSdlGamepads();
        SDL_Quit();
        EngineTest::TearDown();
    }
    void Pump() {
        // Empties SDL's queue, including events SDL makes itself, such as a device being added;
        // the step then applies them in one frame.
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleSdlEvent(&e);
        Step();
    }

    static int SDLCALL RecordRumble(void* self, Uint16 low, Uint16 high) {
        // SDL calls this as a plain C function, so the fixture arrives through the userdata
        // pointer. Returning 0 reports success to SDL.
        static_cast<InputSdlLiveTest*>(self)->rumbles.emplace_back(low, high);
        return 0;
    }
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

TEST_F(InputSdlLiveTest, AVirtualGamepadIsOpenedReadAndRumbled) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declaring the full set of axes and buttons lets the controller constants serve directly as
    // indices on the virtual joystick.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // The device keeps this pointer for its rumble callback, so the fixture must outlive it; the
    // test detaches the device before it ends.
    desc.userdata = this;
    desc.Rumble = &RecordRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Handling the device-added event is what opens the pad, so the count is read only after this.
    Pump();
    ASSERT_EQ(Input::gamepadCount(), 1);

    // A second handle for the test's own use. SDL counts the opens of a joystick, so closing this
    // one later leaves the engine's open.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadA));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));

    Input::Rumble(0.25f, 1.0f, 0.2f);
    // No pump is needed: the request reaches the callback within the call.
    ASSERT_EQ(rumbles.size(), 1u);
    // The strength scales to 16 bits and is cut, not rounded: 0.25 * 65535 = 16383.75. The first
    // motor is the low-frequency one.
    EXPECT_EQ(rumbles[0].first, 16383);
    EXPECT_EQ(rumbles[0].second, 65535);

    // Taken while the handle is open, because the lookup at the end needs the id after the device
    // is gone.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Pump();
    EXPECT_EQ(Input::gamepadCount(), 0);
    // A was still held when the pad was pulled out; the removal has to release it.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::GamepadA));
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "closed when pulled out";
}

TEST_F(InputSdlLiveTest, PositionsFlipAgainstTheEventsWindowAndTheCursorIsApplied) {
    SDL_Window* window = SDL_CreateWindow("input test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Event motion = Motion(30, 80, 0, 0);
    // With a window id the flip uses that window's height: 480 - 80 = 400, not a size from an
    // earlier event.
    motion.motion.windowID = SDL_GetWindowID(window);
    HandleSdlEvent(&motion);
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 400, 0));

    Input::SetCursorVisible(false);
    // The cursor request is applied by the time the frame has run. SDL_QUERY reads the state
    // without changing it.
    Step();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Input::SetCursorVisible(true);
    Step();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Destroyed here because TearDown shuts SDL down right after the test.
    SDL_DestroyWindow(window);
}
