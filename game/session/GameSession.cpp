#include "session/GameSession.h"

#include "engine/core/Engine.h"

namespace zarnoth {

void GameSession::Bind(engine::Engine& engine) {
    engine.Provide(&match);

    // The army, the battle units, the battle cameras and the player's input.
    engine.Provide(&armyLife);
    engine.Provide(&garage);
    engine.Provide(&mixSlots);
    engine.Provide(&animalListPick);
    engine.Provide(&armyRun);
    engine.Provide(&fusionPresses);
    engine.Provide(&battlefieldPlacers);
    engine.Provide(&animalBox);
    engine.Provide(&animationLod);
    engine.Provide(&unitWiring);
    engine.Provide(&species);
    engine.Provide(&unitGrid);
    engine.Provide(&cameraDriver);
    engine.Provide(&playerSeat);
    engine.Provide(&rumblePad);
}

}  // namespace zarnoth
