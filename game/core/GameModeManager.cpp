/*
 * Holds the settings of the match being started as class-level values and registers their reset
 * with the engine's static state.
 */
#include "core/GameModeManager.h"

#include "engine/core/StaticState.h"

namespace zarnoth {

GameModeType GameModeManager::gameMode = GameModeType::Campaign;
std::vector<Ondata> GameModeManager::waves;
int GameModeManager::levelIndex = 0;
int GameModeManager::musicIndex = -1;
InvertType GameModeManager::playerSpawnPos = InvertType::standard;
int GameModeManager::winPrizeSP = 0;

namespace {
const bool registered =
    engine::StaticState::Register("GameModeManager", &GameModeManager::ResetStatics);
}

// Repeats the initial values above, so a changed default has to be changed in both places.
void GameModeManager::ResetStatics() {
    gameMode = GameModeType::Campaign;
    waves.clear();
    levelIndex = 0;
    musicIndex = -1;
    playerSpawnPos = InvertType::standard;
    winPrizeSP = 0;
}

}  // namespace zarnoth
