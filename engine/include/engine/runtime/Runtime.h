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
class AudioSystem;

struct RuntimeOptions {
    bool headless = true;
    // A script of timed commands to play (docs/script-commands.md); empty: none.
    std::filesystem::path script;
};

// The engine's systems of one run, installed in the order a frame needs them.
struct Runtime {
    Input* input = nullptr;
    ScriptedInput* scripted = nullptr;  // the script's and tests' way into input
    UiSystem* ui = nullptr;
    PhysicsWorld* physics = nullptr;
    AnimationSystem* animation = nullptr;
    AudioSystem* audio = nullptr;
};

// Installs every system into `engine` and connects them: the script player first
// (its lines count in their own frame), input, the UI fed from input, physics,
// animation, audio. False with `error` set when something the run asked for cannot be had
// (a bad script line).
bool InstallRuntime(Engine& engine, const RuntimeOptions& options, Runtime& out,
                    std::string& error);

}  // namespace engine
