#include "modes/SandboxMode.h"

#include "engine/core/Log.h"

namespace zarnoth {

int SandboxMode::GetPrize(bool) {
    engine::Log::Info("Calcolalo dall'esercito sconfitto!");
    return 0;
}

bool SandboxMode::CountsForCampaign() {
    return false;
}

}  // namespace zarnoth
