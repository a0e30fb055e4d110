#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Input;
class ScriptedInput;
class UiSystem;
class AnimationSystem;
class PhysicsWorld;
class RenderSystem;
class AudioSystem;

struct RuntimeOptions {
    bool headless = true;
    // A script of timed commands to play (docs/script-commands.md); empty: none.
    std::filesystem::path script;
    // Writes frame `screenshotFrame` (1-based) to this PNG; empty: none.
    std::string screenshotPath;
    long long screenshotFrame = 0;
    bool hiddenWindow = false;
    // Headless, build each frame's draw lists (see RenderOptions::headlessFrames).
    bool headlessFrames = true;
};

// The engine's systems of one run, installed in the order a frame needs them.
struct Runtime {
    RenderSystem* render = nullptr;
    bool displayFailed = false;  // set when InstallRuntime failed for want of a display
    Input* input = nullptr;
    ScriptedInput* scripted = nullptr;  // the script's and tests' way into input
    UiSystem* ui = nullptr;
    PhysicsWorld* physics = nullptr;
    AnimationSystem* animation = nullptr;
    AudioSystem* audio = nullptr;
};

// Installs every system into `engine` and connects them: the renderer (a window, or
// the null backend headless) with its event pump, the script player (its lines count
// in their own frame), input, the UI fed from input and drawn into the overlay,
// physics, animation, audio. False with `error` set when something the run asked
// for cannot be had (no display, a bad script line).
bool InstallRuntime(Engine& engine, const RuntimeOptions& options, Runtime& out,
                    std::string& error);

}  // namespace engine
