#pragma once

// The workshop service that shared levels go to: the level maker's share waits for it. The
// desktop's is a folder; with an online service, the service (the game's binary provides it).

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
    // A workshop that takes a level over the network goes on after Upload has returned: true
    // while it does; once it has ended false, with `error` set when the level was not taken.
    virtual bool Uploading(std::string& error) {
        error.clear();
        return false;
    }
};

// The desktop's workshop: a folder (FolderWorkshop).
std::unique_ptr<WorkshopService> MakeDesktopWorkshop();

}  // namespace zarnoth
