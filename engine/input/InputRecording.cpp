/*
 * Stores each frame's events with its duration, and hands them back one frame at a time; past the
 * end, replay gives no duration and empty frames.
 */
#include "engine/input/InputRecording.h"

namespace engine {

void InputRecorder::OnFrameInput(double seconds, const std::vector<InputEvent>& events) {
    recording_.frames.push_back(RecordedFrame{seconds, events});
}

std::optional<double> InputReplay::nextFrameSeconds() const {
    if (next_ >= recording_.frames.size()) return std::nullopt;
    return recording_.frames[next_].seconds;
}

std::vector<InputEvent> InputReplay::TakeFrame() {
    if (next_ >= recording_.frames.size()) return {};
    return recording_.frames[next_++].events;
}

}  // namespace engine
