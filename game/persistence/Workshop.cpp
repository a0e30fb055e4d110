#include "persistence/Workshop.h"

namespace zarnoth {

namespace {

// A build without a workshop: every share is refused.
class NoWorkshop : public WorkshopService {
  public:
    bool Upload(const SandboxLevelData&, std::string& error) override {
        error = "Sharing is not available";
        return false;
    }
};

}  // namespace

std::unique_ptr<WorkshopService> MakeDesktopWorkshop() {
    return std::make_unique<NoWorkshop>();
}

}  // namespace zarnoth
