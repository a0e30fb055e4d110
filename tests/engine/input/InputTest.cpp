/*
 * Drives the engine's input layer with scripted device events and checks what game code then reads
 * through the static Input calls. The usual path is to queue events on script, run frames with
 * Step, and read the state those frames produced. Queued key events and text leave the readings
 * unchanged until Step, so the order of queueing, stepping and reading matters in these tests.
 * Input state belongs to one engine, so a clean start means a new engine, then a new state
 * installed in it, then a new script feeding that state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Install.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

class InputTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp has to run first, because Install needs an engine to attach to. The
        // script comes last because it is built on the installed state.
        input = &input::Install(*engine);
        script = std::make_unique<ScriptedInput>(*input);
    }
    // A fresh engine and input state, for table cases that need a clean start.
    void Restart() {
        // Table cases share one test body, so keys left down, smoothed axis values or open touches
        // would carry over from one case to the next without this. The three steps keep the order
        // of SetUp, since each one uses the result of the one before.
        engine = std::make_unique<Engine>();
        input = &input::Install(*engine);
        script = std::make_unique<ScriptedInput>(*input);
    }

    // Borrowed from Install and not owned here. It has to be fetched again after engine is
    // replaced and before it is used, as Restart does.
    Input* input = nullptr;
    std::unique_ptr<ScriptedInput> script;
};

// What happens to the key before a frame, and what the frame then reads.
enum class Act { Nothing, Press, Release, Tap, ReleaseAndPress, Repeat, LoseFocus };
// One frame of a case: the act is queued, one Step runs, and the three flags are compared with
// GetKey, GetKeyDown and GetKeyUp. The flags are independent: a tap inside one frame reads held
// false, down true and up true.
struct KeyFrame {
    Act act;
    bool held, down, up;
};
struct KeyCase {
    const char* name;
    // The frames run in order on the same input state, so an entry's expected values depend on the
    // entries before it. A Release gives up true only if an earlier frame left the key down.
    std::vector<KeyFrame> frames;
};

TEST_F(InputTest, KeysReadPressedAndReleasedForOneFrameAndHeldWhileDown) {
    const KeyCase cases[] = {
        {"press, hold, release",
         {{Act::Press, true, true, false},
          {Act::Nothing, true, false, false},
          {Act::Nothing, true, false, false},
          {Act::Release, false, false, true},
          {Act::Nothing, false, false, false}}},
        {"press and release within one frame",
         {{Act::Tap, false, true, true}, {Act::Nothing, false, false, false}}},
        {"release and press again within one frame",
         {{Act::Press, true, true, false},
          {Act::ReleaseAndPress, true, true, true},
          {Act::Nothing, true, false, false}}},
        {"auto-repeat is no new press",
         {{Act::Press, true, true, false}, {Act::Repeat, true, false, false}}},
        {"release without a press", {{Act::Release, false, false, false}}},
        {"losing focus releases",
         {{Act::Press, true, true, false},
          {Act::LoseFocus, false, false, true},
          {Act::Nothing, false, false, false}}},
    };
    // The same rules hold for keyboard keys, pointer buttons and gamepad buttons.
    for (KeyCode key : {KeyCode::Space, KeyCode::Mouse1, KeyCode::GamepadA}) {
        // Each case runs once for each of the three keys, with a restart in between, so a failure
        // in one case can't disturb the next. The two traces name the key, the case and the frame
        // in a failure message.
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(std::string(KeyName(key)) + ": " + c.name);
            Restart();
            int frame = 0;
            for (const KeyFrame& f : c.frames) {
                SCOPED_TRACE("frame " + std::to_string(frame++));
                // Taken before the act so that the check after the switch can prove the event is
                // only queued. For a Press on a key that is up, GetKey must still be false until
                // Step has run.
                const bool heldBefore = Input::GetKey(key);
                switch (f.act) {
                    case Act::Nothing:
                        break;
                    case Act::Press:
                        script->PressKey(key);
                        break;
                    case Act::Release:
                        script->ReleaseKey(key);
                        break;
                    case Act::Tap:
                        script->TapKey(key);
                        break;
                    case Act::ReleaseAndPress:
                        // Both events fall in the same frame while the key is already down. The
                        // key ends held, yet both edges are reported, so a quick second press is
                        // not lost between two frames.
                        script->ReleaseKey(key);
                        script->PressKey(key);
                        break;
                    case Act::Repeat:
                        script->RepeatKey(key);
                        break;
                    case Act::LoseFocus:
                        // No key is named here: losing focus must let go of whatever is down. The
                        // case expects a normal up edge, so code that waits for GetKeyUp still
                        // gets it.
                        script->LoseFocus();
                        break;
                }
                EXPECT_EQ(Input::GetKey(key), heldBefore) << "events wait for the next frame";
                Step();
                EXPECT_EQ(Input::GetKey(key), f.held);
                EXPECT_EQ(Input::GetKeyDown(key), f.down);
                EXPECT_EQ(Input::GetKeyUp(key), f.up);
                // Just one key is in play in a case, so anyKey and anyKeyDown must match that
                // key's own flags. A tap gives anyKeyDown true while anyKey is false.
                EXPECT_EQ(Input::anyKey(), f.held);
                EXPECT_EQ(Input::anyKeyDown(), f.down);
            }
        }
    }
}

TEST_F(InputTest, PointerButtonsAreTheMouseKeys) {
    script->PressMouseButton(0);
    script->PressMouseButton(2);
    // An index outside 0..4 is reported in the log and changes nothing, while the valid presses
    // queued beside it still take effect in the same frame.
    script->PressMouseButton(7);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Pointer button 0 and KeyCode::Mouse0 share one state, so a press made through the button
    // call can be read through the key call.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_TRUE(Log::Contains("pointer button 7 is not 0..4"));
    script->ReleaseMouseButton(0);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// A behaviour's Update sees each press exactly once, however many frames it stays down.
class PressCounter : public Behaviour {
  public:
    int presses = 0, heldFrames = 0;
    void Update() override {
        // The two counters tell an edge from a level: presses grows on the frame a press arrives,
        // heldFrames on each frame the key is still down when the frame reads it.
        if (Input::GetKeyDown(KeyCode::E)) ++presses;
        if (Input::GetKey(KeyCode::E)) ++heldFrames;
    }
};

TEST_F(InputTest, UpdateSeesOnePressPerPress) {
    auto* counter = GameObject::Create("counter")->AddComponent<PressCounter>();
    script->PressKey(KeyCode::E);
    // The press counts as 1 in presses and as 10 in heldFrames, which also shows that Update sees
    // the press in the very first of these frames. The three frames after the release add nothing.
    Step(10);
    script->ReleaseKey(KeyCode::E);
    Step(3);
    // The tap raises presses to 2, but the key is already up again when its frame is read, so
    // heldFrames stays at 10.
    script->TapKey(KeyCode::E);
    Step(2);
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(counter->heldFrames, 10);
}

struct AxisCase {
    const char* name;
    // Keys that are pressed together in the one frame the case runs. An empty list leaves the axis
    // to the sticks, the pointer or the wheel.
    std::vector<KeyCode> held;
    Vector2 leftStick, rightStick;
    Vector2 pointerMove;
    Vector2 scroll;
    const char* axis;
    float expected;
};

TEST_F(InputTest, RawAxesCombineKeysSticksAndPointer) {
    // Stick travel is measured from the edge of the 0.19 dead zone and stretched so that full
    // travel still gives 1. Half travel becomes 0.31 / 0.81, about 0.383, and not 0.5.
    const float halfStick = (0.5f - 0.19f) / (1.0f - 0.19f);
    // Keys and stick are summed and then clamped to -1..1: D with a full right stick gives 1,
    // while S with a half stick up gives about 0.383 - 1 = -0.617. Pointer and wheel movement is
    // scaled by 0.1 without that clamp, so a move of 250 reads as 25. A full right stick adds 1 to
    // the pointer axis, so with a move of 5 it reads 0.5 + 1 = 1.5.
    const AxisCase cases[] = {
        {"nothing", {}, {}, {}, {}, {}, "Horizontal", 0},
        {"D", {KeyCode::D}, {}, {}, {}, {}, "Horizontal", 1},
        {"A", {KeyCode::A}, {}, {}, {}, {}, "Horizontal", -1},
        {"A and D cancel", {KeyCode::A, KeyCode::D}, {}, {}, {}, {}, "Horizontal", 0},
        {"D and Right count once",
         {KeyCode::D, KeyCode::RightArrow},
         {},
         {},
         {},
         {},
         "Horizontal",
         1},
        {"Left arrow against D", {KeyCode::LeftArrow, KeyCode::D}, {}, {}, {}, {}, "Horizontal", 0},
        {"key plus stick is clamped", {KeyCode::D}, {1, 0}, {}, {}, {}, "Horizontal", 1},
        {"key against stick", {KeyCode::A}, {1, 0}, {}, {}, {}, "Horizontal", 0},
        {"stick inside the dead zone", {}, {0.1f, 0.15f}, {}, {}, {}, "Horizontal", 0},
        {"half stick is rescaled past the dead zone",
         {},
         {0.5f, 0},
         {},
         {},
         {},
         "Horizontal",
         halfStick},
        {"full stick left", {}, {-1, 0}, {}, {}, {}, "Horizontal", -1},
        {"W", {KeyCode::W}, {}, {}, {}, {}, "Vertical", 1},
        {"Down arrow", {KeyCode::DownArrow}, {}, {}, {}, {}, "Vertical", -1},
        {"S plus half stick up", {KeyCode::S}, {0, 0.5f}, {}, {}, {}, "Vertical", halfStick - 1},
        {"the left stick's x is no vertical movement", {}, {1, 0}, {}, {}, {}, "Vertical", 0},
        {"pointer right", {}, {}, {}, {30, -20}, {}, "Mouse X", 3},
        {"pointer down", {}, {}, {}, {30, -20}, {}, "Mouse Y", -2},
        {"pointer axes are not clamped", {}, {}, {}, {250, 0}, {}, "Mouse X", 25},
        {"right stick adds to the pointer", {}, {}, {1, 0}, {5, 0}, {}, "Mouse X", 1.5f},
        {"right stick up", {}, {}, {0, 1}, {}, {}, "Mouse Y", 1},
        {"keys do not look", {KeyCode::D}, {}, {}, {}, {}, "Mouse X", 0},
        {"wheel up two notches", {}, {}, {}, {}, {0, 2}, "Mouse ScrollWheel", 0.2f},
        {"wheel down", {}, {}, {}, {}, {0, -1}, "Mouse ScrollWheel", -0.1f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        for (KeyCode k : c.held) script->PressKey(k);
        // Devices a case doesn't use get zero vectors here, which leave their axes at rest, so one
        // sequence of calls serves the whole table. Everything is queued before the single Step so
        // that the sources meet in the same frame.
        script->MoveStick(GamepadStick::Left, c.leftStick);
        script->MoveStick(GamepadStick::Right, c.rightStick);
        script->MovePointerBy(c.pointerMove);
        script->Scroll(c.scroll);
        Step();
        // GetAxisRaw is used because GetAxis eases key input over several frames and would not
        // show the full key value after one Step.
        EXPECT_NEAR(Input::GetAxisRaw(c.axis), c.expected, 1e-5f);
    }
}

TEST_F(InputTest, PointerMovementAndScrollLastOneFrame) {
    // This first frame sets a known starting position. The movement checked later is measured from
    // (100, 200).
    script->MovePointerTo({100, 200});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    // Two moves in one frame add up.
    script->MovePointerTo({110, 190});
    // The relative move builds on the absolute one queued just before it: (110, 190) plus (5, 5)
    // is (115, 195). The frame's delta is therefore (15, -5), and the axes read a tenth of that,
    // 1.5 and -0.5. The two scrolls add up to 3 in the same way.
    script->MovePointerBy({5, 5});
    script->Scroll({0, 1});
    script->Scroll({0, 2});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(115, 195, 0));
    EXPECT_EQ(Input::mouseDelta(), Vector2(15, -5));
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.5f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.5f, 1e-5f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    // With no new events the position stays, because it is a state, while the delta and the scroll
    // fall back to zero, because they describe one frame's movement.
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(115, 195, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, SmoothedAxisEasesKeysAndPassesSticks) {
    script->PressKey(KeyCode::D);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // A held key moves the smoothed value by 0.05 a frame towards the raw value, so the raw axis
    // is already 1 while this one has just started.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f);
    // Ten frames in all give 10 * 0.05 = 0.5. The 20 after that would overshoot to 1.5, so the
    // value has to stop at exactly 1.
    Step(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    Step(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    // Reversing snaps through zero instead of gliding back across it.
    script->ReleaseKey(KeyCode::D);
    // Release and press share one frame, so the raw axis goes from 1 straight to -1 without a
    // frame at zero. The smoothed value drops from 1 to 0 and takes its first step at once, giving
    // -0.05 where gliding would give 0.95.
    script->PressKey(KeyCode::A);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);

    // Let go: falls back to zero by gravity.
    Step(40);
    // The 40 frames before this have brought the value to -1, so the first frame after the release
    // shows one step of the return: -1 + 0.05 = -0.95.
    script->ReleaseKey(KeyCode::A);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.95f, 1e-5f);
    Step(40);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // The stick is not smoothed, and the smoothing runs in real time even when paused.
    Time::SetTimeScale(0);
    // The stick counts in full at once (-1) and the W key adds its first smoothed step (0.05),
    // giving -0.95. With the time scale at 0, a step based on scaled time would add nothing and
    // the axis would read -1.
    script->MoveStick(GamepadStick::Left, {0, -1});
    script->PressKey(KeyCode::W);
    Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.95f, 1e-5f);
}

TEST_F(InputTest, TypedTextIsThisFramesUtf8) {
    struct TextCase {
        const char* name;
        // A callable and not a plain string, because some cases mix typed text with key taps and
        // repeats whose order matters.
        std::function<void(ScriptedInput&)> type;
        std::string expected;
    };
    const TextCase cases[] = {
        {"Cyrillic", [](ScriptedInput& s) { s.TypeText("Арена 1"); }, "Арена 1"},
        {"CJK in two pieces",
         [](ScriptedInput& s) {
             s.TypeText("竞技");
             s.TypeText("场");
         },
         "竞技场"},
        {"Backspace and Return in typing order",
         [](ScriptedInput& s) {
             s.TypeText("ab");
             // A tap and an auto-repeat each add one backspace character to the text, although a
             // repeat is no new press for GetKeyDown. They land between the typed pieces in the
             // order they were queued, and Return adds a newline.
             s.TapKey(KeyCode::Backspace);
             s.RepeatKey(KeyCode::Backspace);
             s.TypeText("c");
             s.TapKey(KeyCode::Return);
         },
         "ab\b\bc\n"},
        {"invalid bytes become replacement characters",
         [](ScriptedInput& s) { s.TypeText("a\xFF\xC0\x80z\xE7\xAB"); },
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate encoded on its own is invalid",
         [](ScriptedInput& s) { s.TypeText("\xED\xA0\x80"); },
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // In the invalid cases each bad byte yields its own replacement character (EF BF BD in UTF-8).
    // The cut-off sequence E7 AB at the end of the text gives two of them, and the three bytes of
    // the lone surrogate give three.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.type(*script);
        // Text follows the same timing as keys: it is empty until the frame runs, readable during
        // that frame, and gone in the next one.
        EXPECT_EQ(Input::inputString(), "");
        Step();
        EXPECT_EQ(Input::inputString(), c.expected);
        Step();
        EXPECT_EQ(Input::inputString(), "");
    }
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    // The number given to the script names the contact on the device side. The fingerId that game
    // code sees is a small number handed out by the input state, so contact 700 reads as finger 0.
    script->TouchDown(700, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));

    script->TouchDown(900, {300, 40});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    script->TouchMove(700, {12, 10});
    // Moves within one frame are merged: the position is the last one, and the delta runs from the
    // previous frame's position, (15, 14) - (10, 10) = (5, 4), not just from the move before.
    script->TouchMove(700, {15, 14});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 14));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 4));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    script->TouchUp(700);
    Step();
    // A lifted touch stays in the list for one more frame so that its Ended phase can be read. The
    // count drops after that.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The ended touch is gone; a new finger takes the freed id 0.
    script->TouchDown(701, {50, 60});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // The index in the list is not the finger id. Once the first touch is gone, finger 1 moves up
    // to index 0 and the new contact joins behind it with the reused id 0, so code that follows a
    // finger has to compare fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    script->TouchDown(3, {20, 30});
    // Unlike a key tap, which shows both edges in one frame, a touch has a single phase per frame.
    // The end is therefore held back to the next frame, so neither phase is lost.
    script->TouchUp(3);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 30));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // An index past the end returns a touch with fingerId 0 and logs a message. That id can also
    // belong to a real finger, so callers should check touchCount first.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Log::Contains("no touch 5"));
}

TEST_F(InputTest, VirtualButtonsReadTheirKeys) {
    struct ButtonCase {
        KeyCode key;
        const char* button;
    };
    // Several keys can feed one button: Submit is listed with Return, KeypadEnter and GamepadA.
    // Each pair gets its own restart, so one key alone has to work the button.
    const ButtonCase cases[] = {
        {KeyCode::Return, "Submit"},   {KeyCode::KeypadEnter, "Submit"},
        {KeyCode::GamepadA, "Submit"}, {KeyCode::Escape, "Cancel"},
        {KeyCode::GamepadB, "Cancel"}, {KeyCode::Space, "Jump"},
        {KeyCode::Mouse0, "Fire1"},    {KeyCode::Mouse1, "Fire2"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + " " + c.button);
        Restart();
        script->PressKey(c.key);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        EXPECT_TRUE(Input::GetButton(c.button));
        // Checks that the key doesn't also trigger an unrelated button. The name is wrapped in
        // std::string because comparing two char pointers would compare addresses, not text.
        EXPECT_FALSE(Input::GetButton(std::string(c.button) == "Submit" ? "Cancel" : "Submit"));
        script->ReleaseKey(c.key);
        Step();
        EXPECT_TRUE(Input::GetButtonUp(c.button));
    }
}

TEST_F(InputTest, UnknownNamesReadAsNothingAndAreReportedOnce) {
    EXPECT_FALSE(Input::GetButton("Fly"));
    // A second query with the same unknown name must add no second message, even through a
    // different call. Otherwise a misspelt name read in Update would fill the log every frame.
    EXPECT_FALSE(Input::GetButtonDown("Fly"));
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
    int reports = 0;
    for (const Log::Entry& e : Log::Captured())
        if (e.message.find("\"Fly\" is not set up") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Log::Contains("Input axis \"Sideways\" is not set up"));
}

TEST_F(InputTest, RumbleRequestIsRecordedAndSent) {
    std::vector<RumbleRequest> sent;
    // The first callback receives rumble requests and the second cursor changes. The cursor one is
    // left empty here, so the frames that follow must run without it.
    input->SetBackend({[&](const RumbleRequest& r) { sent.push_back(r); }, {}});
    // Six frames put the clock at 0.1 seconds, the time expected in requestedAt. A request made at
    // time zero could not be told from an unset field.
    Step(6);
    Input::Rumble(0.3f, 0.8f, 0.15f);
    EXPECT_EQ(Input::rumbleCount(), 1);
    EXPECT_FLOAT_EQ(Input::lastRumble().lowFrequency, 0.3f);
    EXPECT_FLOAT_EQ(Input::lastRumble().highFrequency, 0.8f);
    EXPECT_FLOAT_EQ(Input::lastRumble().seconds, 0.15f);
    EXPECT_NEAR(Input::lastRumble().requestedAt, 0.1, 1e-9);
    // The backend has the request although no frame has run since the call, so rumble is passed on
    // at once and not queued for Step.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FLOAT_EQ(sent[0].highFrequency, 0.8f);

    // Out-of-range strengths are clamped to 0..1, and a duration that is not a number becomes 0.
    // The request still counts, so rumbleCount goes up to 2.
    Input::Rumble(2.0f, -1.0f, std::nanf(""));
    EXPECT_EQ(Input::rumbleCount(), 2);
    EXPECT_FLOAT_EQ(Input::lastRumble().lowFrequency, 1.0f);
    EXPECT_FLOAT_EQ(Input::lastRumble().highFrequency, 0.0f);
    EXPECT_FLOAT_EQ(Input::lastRumble().seconds, 0.0f);
}

TEST_F(InputTest, CursorStateIsAppliedOnceAtTheEndOfTheFrameItChanges) {
    std::vector<std::pair<bool, CursorLockMode>> applied;
    input->SetBackend({{}, [&](bool v, CursorLockMode m) { applied.emplace_back(v, m); }});
    Step();
    ASSERT_EQ(applied.size(), 1u);  // the start state, once
    Input::SetCursorVisible(false);
    // Both settings change within one frame. The getters show the new values at once, but the
    // backend hears of them in a single call when the frame ends, and the frames after it add no
    // further call.
    Input::SetCursorLockState(CursorLockMode::Locked);
    EXPECT_FALSE(Input::cursorVisible());
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    Step(3);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1], std::make_pair(false, CursorLockMode::Locked));
}

TEST_F(InputTest, APulledOutGamepadLetsGo) {
    script->ConnectGamepad();
    script->PressKey(KeyCode::GamepadX);
    script->MoveStick(GamepadStick::Left, {1, 0});
    Step();
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_TRUE(Input::GetKey(KeyCode::GamepadX));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.0f);
    // The button and stick are never released by the script. Disconnecting must do that itself,
    // with a normal up edge for the button and zero for the axis, or a character would keep
    // running after the pad is gone.
    script->DisconnectGamepad();
    Step();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::GamepadX));
    EXPECT_FALSE(Input::GetKey(KeyCode::GamepadX));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, BadScriptedValuesAreIgnored) {
    script->MovePointerTo({50, 50});
    Step();
    // One bad coordinate discards the whole event: the valid y of 3 is not applied either, so the
    // pointer stays at (50, 50).
    script->MovePointerTo({std::nanf(""), 3});
    script->MovePointerBy({INFINITY, 0});
    script->SetGamepadAxis(GamepadAxis::LeftX, std::nanf(""));
    script->PressKey(KeyCode::None);
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 50, 0));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Log::Contains("Scripted input: pointer position is not a number"));
    EXPECT_TRUE(Log::Contains("Scripted input: no such key"));
}

TEST_F(InputTest, WithoutAnInputStateNothingIsPressed) {
    // The new engine gets no Install call, so there is no current input state. From here on the
    // test goes through the static Input calls and leaves the input and script members alone,
    // since they were set up for the previous engine.
    engine = std::make_unique<Engine>();
    Step();
    EXPECT_EQ(Input::current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::inputString(), "");
    // With no state to record it, the request is dropped and the count stays 0.
    Input::Rumble(1, 1, 1);
    EXPECT_EQ(Input::rumbleCount(), 0);
}

TEST_F(InputTest, InstallingTwiceKeepsOneInputState) {
    // The addresses are compared: a second Install on the same engine must hand back the existing
    // state, so pointers held from the first call keep working.
    EXPECT_EQ(&input::Install(*engine), input);
    EXPECT_EQ(Input::current(), input);
}

// Needs no engine, so it is a plain TEST. The loop casts each index from 1 up to kKeyCodeCount to
// a key, which relies on the key codes being numbered without gaps.
TEST(KeyCodeTest, EveryKeyHasANameThatParsesBack) {
    for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        ASSERT_FALSE(KeyName(key).empty()) << i;
        EXPECT_EQ(ParseKeyCode(KeyName(key)), key) << KeyName(key);
    }
    // Parsing ignores case but wants the full name: "Shift" doesn't fall back to LeftShift. "None"
    // is refused as well, so a successful parse names a real key.
    EXPECT_EQ(ParseKeyCode("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyName(KeyCode::GamepadDpadRight), "GamepadDpadRight");
    EXPECT_EQ(ParseKeyCode("Shift"), std::nullopt);
    EXPECT_EQ(ParseKeyCode("None"), std::nullopt);
    EXPECT_EQ(ParseKeyCode(""), std::nullopt);
}

}  // namespace
