/*
 * Hands out the session's match record and combines the pause flag with the match's mode.
 */
#include "persistence/GameModeManager.h"

#include "core/ContextState.h"
#include "core/SessionPart.h"

namespace zarnoth {

MatchRecord& GameModeManager::match() {
    return SessionPart<MatchRecord>();
}

bool GameModeManager::timeStopped() {
    return ContextState::current().isPaused && !isMultiplayer();
}

}  // namespace zarnoth
