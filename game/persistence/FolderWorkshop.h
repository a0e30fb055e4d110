#pragma once

#include <filesystem>
#include <string>

#include "persistence/Workshop.h"

namespace zarnoth {

// Where a run's default workshops put levels. One per game session.
struct WorkshopSetup {
    // Given by --workshop-dir; empty for "workshop" in the data folder.
    std::filesystem::path folder;
};

// A workshop that is a folder, for example one a file-sync service shares between players.
// A level is taken when its file and its picture (when it has one) stand there, each
// written whole, the picture first. A different level is never replaced; sharing the same
// level again is taken without change.
class FolderWorkshop : public WorkshopService {
  public:
    // The folder given by SetFolder, else "workshop" in the data folder, found at each upload.
    FolderWorkshop() = default;
    explicit FolderWorkshop(std::filesystem::path folder);

    bool Upload(const SandboxLevelData& level, std::string& error) override;

    // The folder of the next upload.
    std::filesystem::path folder() const;

    // The workshop setup of the session the running engine belongs to.
    static WorkshopSetup& setup();
    // Where default workshops put levels (--workshop-dir); empty for the data folder's.
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path ConfiguredFolder();

  private:
    std::filesystem::path folder_;
};

}  // namespace zarnoth
