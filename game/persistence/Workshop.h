#pragma once

#include <memory>
#include <string>

#include "persistence/SandboxLevelData.h"

namespace zarnoth {

// Where a shared level goes: the service takes the level's file and its picture from the
// custom-level folder (PersistenData::sandboxPath(), level.fileName() and level.fileImage()).
class WorkshopService {
  public:
    virtual ~WorkshopService() = default;
    // True once the service holds the level; false with `error` saying why not.
    virtual bool Upload(const SandboxLevelData& level, std::string& error) = 0;
};

// The workshop of the desktop game.
std::unique_ptr<WorkshopService> MakeDesktopWorkshop();

}  // namespace zarnoth
