/*
 * Adds the input system with its SDL backend, or returns the one already there unchanged.
 */
#include "engine/input/Install.h"

#include "engine/input/InputSdl.h"

namespace engine::input {

Input& Install(Engine& engine) {
    if (Input* existing = engine.GetSystem<Input>()) return *existing;
    Input* in = engine.AddSystem<Input>();
    in->SetBackend(SdlBackend());
    return *in;
}

}  // namespace engine::input
