#pragma once

#include <filesystem>
#include <string>

#include "persistence/Workshop.h"

namespace zarnoth {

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

    // Where default workshops put levels (--workshop-dir); empty for the data folder's.
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path ConfiguredFolder();

    static void ResetStatics();

  private:
    std::filesystem::path folder_;
    static std::filesystem::path configured_;
};

}  // namespace zarnoth
