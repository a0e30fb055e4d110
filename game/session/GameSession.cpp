#include "session/GameSession.h"

#include "engine/core/Engine.h"

namespace zarnoth {

void GameSession::Bind(engine::Engine& engine) {
    engine.Provide(&match);
    // The game context.
    engine.Provide(&context);
    engine.Provide(&battle);
    engine.Provide(&battleSpeed);
    engine.Provide(&eventBus);
    engine.Provide(&menuScene);
    engine.Provide(&RNG);
}

}  // namespace zarnoth
