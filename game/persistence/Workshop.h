#pragma once

// The workshop service that shared levels go to: the level maker's share waits for it.

#include <memory>
#include <string>

#include "persistence/SandboxLevelData.h"

namespace zarnoth {

class WorkshopService {
  public:
    virtual ~WorkshopService() = default;
    // Takes the level's file and picture from the custom-level folder. False with `error`
    // set when the level was not taken; the caller marks a taken level uploaded.
    virtual bool Upload(const SandboxLevelData& level, std::string& error) = 0;
};

// The desktop's workshop: a folder (FolderWorkshop).
std::unique_ptr<WorkshopService> MakeDesktopWorkshop();

}  // namespace zarnoth
