#include "engine/core/StaticState.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
using Resets = std::vector<std::pair<std::string, std::function<void()>>>;

// One list for the process, filled as the program starts; the lock keeps a late
// registration from racing a run that resets on another thread.
struct Registry {
    std::mutex mutex;
    Resets resets;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

bool StaticState::Register(std::string name, std::function<void()> reset) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.resets.emplace_back(std::move(name), std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    Resets resets;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        resets = r.resets;
    }
    for (auto& [name, reset] : resets) reset();
}

}  // namespace engine
