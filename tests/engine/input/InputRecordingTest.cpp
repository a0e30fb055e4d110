/*
 * Checks that input recorded frame by frame can be played back in a new engine with the same
 * result. Scripted key and pointer events are applied over four frames while a recorder listens,
 * and the recording is inspected. It then drives a second engine, whose own device events must
 * have no effect. Recorder and replay are attached by pointer, so they have to outlive the frames
 * stepped with them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/Install.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

class InputRecordingTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = &input::Install(*engine);
        script = std::make_unique<ScriptedInput>(*input);
    }
    // Refers to the input of the current engine; after the engine is replaced, both this and
    // script must be set again.
    Input* input = nullptr;
    std::unique_ptr<ScriptedInput> script;
};

// The recorder keeps each frame's length and events as applied; a replay of them into a fresh
// engine reads the same keys frame by frame and drops what the devices send meanwhile.
TEST_F(InputRecordingTest, AReplayGivesEachFrameTheRecordedInputAndNotTheDevices) {
    InputRecorder recorder;
    input->SetRecorder(&recorder);
    script->PressKey(KeyCode::W);
    script->MovePointerTo({100, 200});
    // The frame lengths are powers of two and thus exact in binary, which allows plain equality
    // below.
    Step(1, 0.25);
    Step(1, 0.5);
    script->TapKey(KeyCode::Space);
    Step(1, 0.125);
    script->ReleaseKey(KeyCode::W);
    Step(1, 0.0625);

    const InputRecording& rec = recorder.recording();
    ASSERT_EQ(rec.frames.size(), 4u);
    EXPECT_EQ(rec.frames[0].seconds, 0.25);
    EXPECT_EQ(rec.frames[3].seconds, 0.0625);
    EXPECT_EQ(rec.frames[0].events.size(), 2u);
    EXPECT_TRUE(rec.frames[1].events.empty());
    // A tap is a press and a release in the same frame, hence two events.
    EXPECT_EQ(rec.frames[2].events.size(), 2u);
    ASSERT_EQ(rec.frames[3].events.size(), 1u);
    EXPECT_FALSE(std::get<input_event::Key>(rec.frames[3].events[0]).down);

    engine = std::make_unique<Engine>();
    input = &input::Install(*engine);
    script = std::make_unique<ScriptedInput>(*input);
    InputReplay replay(rec);
    input->SetReplay(&replay);
    struct Expected {
        bool w, spaceDown;
    };
    // W is held until its release in the fourth frame. Space reads as pressed in the third
    // although its release came in that frame too.
    const Expected frames[] = {{true, false}, {true, false}, {true, true}, {false, false}};
    for (const Expected& e : frames) {
        ASSERT_TRUE(replay.nextFrameSeconds().has_value());
        script->PressKey(KeyCode::Escape);  // a device's event during the replay
        // The recorded length is read before the step, since the step moves the replay on to the
        // next frame.
        Step(1, *replay.nextFrameSeconds());
        EXPECT_EQ(Input::GetKey(KeyCode::W), e.w);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), e.spaceDown);
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    }
    // The pointer moved in the first frame only; its position holds through the later ones.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    EXPECT_FALSE(replay.nextFrameSeconds().has_value());
    EXPECT_EQ(replay.framesPlayed(), 4u);
}

}  // namespace
