/*
 * Connects one game run to an engine: Bind hands over the address of each of the session's parts,
 * and game code then asks for a part by its type, as SpeciesIcons does for its icon set. Seed is a
 * separate step that starts the random streams from one number.
 */
#include "session/GameSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace zarnoth {

void GameSession::Seed(std::uint32_t seed) {
    // This stream belongs to the calling thread, so Seed has to run on the thread that will play
    // the game.
    engine::Random::InitState(seed);
    RNG.Seed(seed);
}

void GameSession::Bind(engine::Engine& engine) {
    // A new member needs its own line in this list, or a lookup will not find it. The lookup names
    // only a type, so two parts of one type could not be told apart.
    engine.Provide(&match);
    // The menus and the modes.
    engine.Provide(&menu);
    engine.Provide(&ratePrompt);
    engine.Provide(&touch);
    engine.Provide(&backButtons);
    engine.Provide(&speciesIcons);
    engine.Provide(&sandboxSelection);
    engine.Provide(&progressSheet);
    engine.Provide(&missionLaunch);
    engine.Provide(&levelUpload);
    engine.Provide(&mapScenes);
    // The game context.
    engine.Provide(&context);
    engine.Provide(&battle);
    engine.Provide(&ground);
    engine.Provide(&battleSpeed);
    engine.Provide(&eventBus);
    engine.Provide(&menuScene);
    engine.Provide(&contextWiring);
    engine.Provide(&RNG);

    // The army, the battle units, the battle cameras and the player's input.
    engine.Provide(&armyLife);
    engine.Provide(&buffLook);
    engine.Provide(&touchStick);
    engine.Provide(&garage);
    engine.Provide(&mixSlots);
    engine.Provide(&animalListPick);
    engine.Provide(&armyRun);
    engine.Provide(&battleState);
    engine.Provide(&fusionPresses);
    engine.Provide(&battlefieldPlacers);
    engine.Provide(&animalBox);
    engine.Provide(&animationLod);
    engine.Provide(&unitWiring);
    engine.Provide(&species);
    engine.Provide(&speciesTemplates);
    engine.Provide(&unitGrid);
    engine.Provide(&unitCrowd);
    engine.Provide(&cameraDriver);
    engine.Provide(&playerSeat);
    engine.Provide(&rumblePad);
    // The player's records, the persistence hooks, the language, the host and the graphics.
    engine.Provide(&records);
    engine.Provide(&offers);
    engine.Provide(&persistence);
    engine.Provide(&online);
    engine.Provide(&workshop);
    engine.Provide(&language);
    engine.Provide(&languageWiring);
    engine.Provide(&adRewards);
    engine.Provide(&hostBridge);
    engine.Provide(&quality);
}

}  // namespace zarnoth
