#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class GameObject;

// The UI's part of the frame. At the start of a frame (after the input system
// has read the devices) it lays out every canvas and runs the event system on the
// frame's input, so click listeners run before Update; in the GUI pass it lays out
// again (Update may have moved things) and draws every canvas through its painter,
// before the behaviours' OnGUI, so immediate-mode labels land on top.
class UiSystem : public EngineSystem {
  public:
    // Without a painter it draws into a RecordingPainter.
    explicit UiSystem(std::unique_ptr<UiPainter> painter = nullptr);
    ~UiSystem() override;

    // Called at every frame start to fill that frame's input.
    void SetInputSource(std::function<void(UiInput&)> source) { source_ = std::move(source); }
    // Adds input to the next frame (tests, scripted runs without an input backend).
    void Feed(const UiInput& input);

    EventSystem& eventSystem() { return events_; }
    UiPainter& painter() { return *painter_; }
    // The painter when it is the recording one, else null.
    RecordingPainter* recorder() const;

    // The frame drawn around the selected control (keyboard and gamepad focus).
    static constexpr Color kFocusColor{1.0f, 0.78f, 0.2f, 1.0f};

    // Fits root canvases to the screen, places every rectangle and keeps scroll
    // views in range.
    void UpdateLayout();
    void Draw();

    void OnFrameBegin() override;
    void OnGUIBegin() override;

    // A UI element by name path: from a root object ("Canvas/PausePanel/resume"),
    // or under any root canvas ("PausePanel/resume"); inactive ones included.
    static GameObject* FindElement(std::string_view path);
    // The element's path from its root ("Canvas/PausePanel/resume").
    static std::string PathOf(const GameObject& element);

  private:
    std::unique_ptr<UiPainter> painter_;
    std::function<void(UiInput&)> source_;
    UiInput fed_;
    EventSystem events_;
};

struct UiInstallOptions {
    std::unique_ptr<UiPainter> painter;         // null: a RecordingPainter
    std::function<void(UiInput&)> inputSource;  // null: only fed input
};

// Adds the UI system to the engine; add it after the input system and the overlay
// (whose frame the painter draws into), so their frame hooks run first.
UiSystem* InstallUi(Engine& engine, UiInstallOptions options = {});

}  // namespace engine
