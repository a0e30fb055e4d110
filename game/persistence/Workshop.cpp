#include "persistence/Workshop.h"

#include "persistence/FolderWorkshop.h"

namespace zarnoth {

std::unique_ptr<WorkshopService> MakeDesktopWorkshop() {
    return std::make_unique<FolderWorkshop>();
}

}  // namespace zarnoth
