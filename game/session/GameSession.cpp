#include "session/GameSession.h"

#include "engine/core/Engine.h"

namespace zarnoth {

void GameSession::Bind(engine::Engine& engine) {
    engine.Provide(&match);
    // The player's records, the persistence hooks, the language, the host and the graphics.
    engine.Provide(&records);
    engine.Provide(&persistenceHooks);
    engine.Provide(&online);
    engine.Provide(&workshop);
    engine.Provide(&language);
    engine.Provide(&adRewards);
    engine.Provide(&hostBridge);
    engine.Provide(&quality);
}

}  // namespace zarnoth
