/*
 * Gives a battlefield the placer that suits the match. Awake takes the game mode as an index into
 * the session's makers and calls the one found there, so a maker replaced after Awake has no
 * effect on that battlefield.
 */
#include "army/BattlefieldManager.h"

#include "army/BattlePlacer.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "persistence/GameModeManager.h"

namespace zarnoth {

namespace {

void AddBattlePlacer(engine::GameObject& battlefield) {
    battlefield.AddComponent<BattlePlacer>();
}

}  // namespace

// Campaign, Multiplayer, Sandbox.
std::array<PlacerMaker, 3> BattlefieldPlacers::Defaults() {
    // The order must follow the values of the game mode, which Awake uses as the index.
    return {AddBattlePlacer, nullptr, AddBattlePlacer};
}

BattlefieldPlacers& BattlefieldManager::placers() {
    return SessionPart<BattlefieldPlacers>();
}

void BattlefieldManager::Awake() {
    const auto mode = static_cast<std::size_t>(GameModeManager::match().gameMode);
    const std::array<PlacerMaker, 3>& makers = placers().placerMakers;
    if (mode >= makers.size()) return;
    // An empty maker tests false and is skipped; calling it would throw std::bad_function_call.
    if (const PlacerMaker& make = makers[mode]) make(*gameObject());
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
