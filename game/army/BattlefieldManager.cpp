#include "army/BattlefieldManager.h"

#include "army/BattlePlacer.h"
#include "core/GameModeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"

namespace zarnoth {

namespace {

void AddBattlePlacer(engine::GameObject& battlefield) {
    battlefield.AddComponent<BattlePlacer>();
}

// Campaign, Multiplayer, Sandbox.
std::array<BattlefieldManager::PlacerMaker, 3> DefaultPlacerMakers() {
    return {AddBattlePlacer, nullptr, AddBattlePlacer};
}

}  // namespace

std::array<BattlefieldManager::PlacerMaker, 3> BattlefieldManager::placerMakers =
    DefaultPlacerMakers();

namespace {
const bool registered =
    engine::StaticState::Register("BattlefieldManager", &BattlefieldManager::ResetStatics);
}  // namespace

void BattlefieldManager::ResetStatics() {
    placerMakers = DefaultPlacerMakers();
}

void BattlefieldManager::Awake() {
    const auto mode = static_cast<std::size_t>(GameModeManager::match().gameMode);
    if (mode >= placerMakers.size()) return;
    if (const PlacerMaker& make = placerMakers[mode]) make(*gameObject());
}

BattlefieldManager& SetUpBattlefield(engine::GameObject& battlefield, engine::Transform* armyPos1,
                                     engine::Transform* armyPos2) {
    // The spawn points are in place before the placer added by Awake starts.
    auto* manager = battlefield.AddComponent<BattlefieldManager>();
    manager->armyPos1 = armyPos1;
    manager->armyPos2 = armyPos2;
    return *manager;
}

}  // namespace zarnoth
