/*
 * Gives the fight the one battle record its session keeps.
 */
#include "battle/BattleRun.h"

#include "core/SessionPart.h"

namespace zarnoth {

BattleRun& BattleRun::current() {
    return SessionPart<BattleRun>();
}

}  // namespace zarnoth
