#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// One frame of input as the input state applied it.
struct RecordedFrame {
    // The frame's length in real seconds, as Engine::Frame was given it.
    double seconds = 0;
    // The events applied at the start of the frame, in order.
    std::vector<InputEvent> events;
};

struct InputRecording {
    std::vector<RecordedFrame> frames;
};

// Keeps what the input state applies each frame (Input::SetRecorder). A frame's length is
// kept as the float the engine's clock reads, so a run that is to be replayed exactly
// passes float-valued lengths to Engine::Frame.
class InputRecorder {
  public:
    void OnFrameInput(double seconds, const std::vector<InputEvent>& events);
    const InputRecording& recording() const { return recording_; }

  private:
    InputRecording recording_;
};

// Plays a recording back (Input::SetReplay): each frame applies the recorded events in
// place of whatever the devices sent. The run asks nextFrameSeconds() for the length of
// each frame and stops once it is empty.
class InputReplay {
  public:
    explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

    std::optional<double> nextFrameSeconds() const;
    // The next frame's events; nothing once the recording is used up.
    std::vector<InputEvent> TakeFrame();
    std::size_t framesPlayed() const { return next_; }
    const InputRecording& recording() const { return recording_; }

  private:
    InputRecording recording_;
    std::size_t next_ = 0;
};

}  // namespace engine
