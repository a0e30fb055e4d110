#pragma once

#include "engine/core/Engine.h"

namespace zarnoth {

// What a run of the game owns (its records, its battle, its settings) is held by its
// GameSession (game/session/), which hands each part to the engine that runs it; code
// finds the part it needs through the engine running on its thread. Throws
// std::logic_error naming the part when no session provided it.
template <class T>
T& SessionPart() {
    return engine::Engine::Current().Get<T>();
}

}  // namespace zarnoth
