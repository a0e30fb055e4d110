#include "session/GameSession.h"

#include "engine/core/Engine.h"

namespace zarnoth {

void GameSession::Bind(engine::Engine& engine) {
    engine.Provide(&match);
}

}  // namespace zarnoth
