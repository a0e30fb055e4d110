#include "engine/runtime/Runtime.h"

#include <SDL.h>

#include <memory>
#include <utility>

#include "OverlayPainter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"
#include "engine/input/Install.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScriptPlayer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// What the UI reads of this frame's input.
void FillUiInput(UiInput& ui) {
    if (!Input::current()) return;
    Vector3 pointer = Input::mousePosition();
    // A locked pointer is held for the game's own use (mouse look): it works no control.
    ui.pointerPresent = Input::cursorLockState() != CursorLockMode::Locked;
    ui.pointerPosition = {pointer.x, pointer.y};
    for (int b = 0; b < UiInput::kButtonCount; ++b) {
        ui.buttonDown[b] = Input::GetMouseButton(b);
        ui.buttonPressed[b] = Input::GetMouseButtonDown(b);
        ui.buttonReleased[b] = Input::GetMouseButtonUp(b);
    }
    ui.scrollDelta = Input::mouseScrollDelta();
    // Backspace and Return arrive in the typed text as control characters.
    for (char c : Input::inputString()) {
        if (c == '\b')
            ui.backspace = true;
        else if (c != '\n' && c != '\r')
            ui.text += c;
    }
    auto down = [](KeyCode k) { return Input::GetKeyDown(k); };
    ui.up = down(KeyCode::UpArrow) || down(KeyCode::GamepadDpadUp);
    ui.down = down(KeyCode::DownArrow) || down(KeyCode::GamepadDpadDown);
    ui.left = down(KeyCode::LeftArrow) || down(KeyCode::GamepadDpadLeft);
    ui.right = down(KeyCode::RightArrow) || down(KeyCode::GamepadDpadRight);
    ui.submit = Input::GetButtonDown("Submit");
    ui.cancel = Input::GetButtonDown("Cancel");
    ui.deleteForward = down(KeyCode::Delete);
    ui.home = down(KeyCode::Home);
    ui.end = down(KeyCode::End);
}

// Owns the scripted backend for the run; a system so it lives as long as the engine.
struct ScriptedInputHolder : EngineSystem {
    explicit ScriptedInputHolder(Input& input) : scripted(input) {}
    ScriptedInput scripted;
};

ScriptedInput* Scripted() {
    auto* h = Engine::Current().GetSystem<ScriptedInputHolder>();
    return h ? &h->scripted : nullptr;
}

// Opens gamepads (and their rumble) for a windowed run; closes them before SDL goes.
struct GamepadSupport : EngineSystem {
    GamepadSupport() { ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~GamepadSupport() override {
        if (!ready) return;
        CloseSdlGamepads();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ready = false;
};

// Keeps the UI's screen the size of the window (or the virtual screen headless).
struct ScreenSizeSync : EngineSystem {
    void OnFrameBegin() override { Canvas::SetScreenSize(Screen::width(), Screen::height()); }
};

ScriptPlayer::Hooks ScriptHooks() {
    ScriptPlayer::Hooks hooks;
    hooks.screenshot = [](const std::filesystem::path& file) {
        RenderSystem* r = render::Get();
        if (!r || !r->hasWindow()) return false;
        r->RequestCapture(file.string());
        return true;
    };
    hooks.key = [](const std::string& key, bool isDown) {
        auto code = ParseKeyCode(key);
        ScriptedInput* s = Scripted();
        if (!code || !s) return;
        if (isDown)
            s->PressKey(*code);
        else
            s->ReleaseKey(*code);
    };
    hooks.pointerMove = [](Vector2 p) {
        if (ScriptedInput* s = Scripted()) s->MovePointerTo(p);
    };
    hooks.pointerButton = [](int button, bool isDown) {
        ScriptedInput* s = Scripted();
        if (!s) return;
        if (isDown)
            s->PressMouseButton(button);
        else
            s->ReleaseMouseButton(button);
    };
    return hooks;
}

}  // namespace

bool InstallRuntime(Engine& engine, const RuntimeOptions& options, Runtime& out,
                    std::string& error) {
    // The window's event pump first, then the script player, so that both a device's
    // and a script line's input reach the input system in the same frame.
    RenderOptions ro;
    ro.headless = options.headless;
    ro.screenshotPath = options.screenshotPath;
    ro.screenshotFrame = options.screenshotFrame;
    ro.hidden = options.hiddenWindow;
    ro.headlessFrames = options.headlessFrames;
    if (std::string failed = render::Install(engine, ro); !failed.empty()) {
        error = failed;
        out.displayFailed = true;
        return false;
    }
    out.render = render::Get();
    if (Window* w = out.render->window()) {
        w->SetEventHook(&HandleSdlEvent);
        engine.AddSystem<GamepadSupport>();
    }
    engine.AddSystem<ScreenSizeSync>();
    if (!options.script.empty() &&
        !InstallScriptPlayer(engine, options.script, ScriptHooks(), error))
        return false;
    out.input = &input::Install(engine);
    out.scripted = &engine.AddSystem<ScriptedInputHolder>(*out.input)->scripted;
    UiInstallOptions ui;
    ui.inputSource = &FillUiInput;
    ui.painter = std::make_unique<OverlayPainter>();
    out.ui = InstallUi(engine, std::move(ui));
    out.physics = physics::Install(engine);
    out.animation = animation::Install(engine);
    out.audio = audio::Install(engine, options.headless);
    return true;
}

}  // namespace engine
