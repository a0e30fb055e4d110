#include "persistence/GameModeManager.h"

#include "core/SessionPart.h"

namespace zarnoth {

MatchRecord& GameModeManager::match() {
    return SessionPart<MatchRecord>();
}

}  // namespace zarnoth
