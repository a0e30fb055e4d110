#include "engine/core/StaticState.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
std::vector<std::pair<std::string, std::function<void()>>>& Registry() {
    static std::vector<std::pair<std::string, std::function<void()>>> registry;
    return registry;
}
}  // namespace

bool StaticState::Register(std::string name, std::function<void()> reset) {
    Registry().emplace_back(std::move(name), std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    for (auto& [name, reset] : Registry()) reset();
}

}  // namespace engine
