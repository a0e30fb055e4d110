/*
 * Overrides the campaign battle's prize with zero, won or lost, and its campaign count with false.
 */
#include "modes/SandboxMode.h"

#include "engine/core/Log.h"

namespace zarnoth {

int SandboxMode::GetPrize(bool) {
    engine::Log::Debug("A sandbox battle pays no prize");
    return 0;
}

bool SandboxMode::CountsForCampaign() {
    return false;
}

}  // namespace zarnoth
