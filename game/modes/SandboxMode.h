#pragma once

#include "modes/CampaignMode.h"

namespace zarnoth {

// The battle placer of custom levels: the campaign battle that pays nothing and counts
// for neither the games played and won nor campaign progress.
class SandboxMode : public CampaignMode {
  public:
    int GetPrize(bool won) override;
    bool CountsForCampaign() override;
};

}  // namespace zarnoth
