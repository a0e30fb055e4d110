#pragma once

#include "core/GameModeManager.h"
#include "host/Advertisment.h"
#include "host/AndroidTool.h"
#include "localisation/Language.h"
#include "persistence/FolderWorkshop.h"
#include "persistence/OnlineRequests.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"
#include "render/QualityManager.h"

namespace engine {
class Engine;
}

namespace zarnoth {

// One run of the game: everything a run owns that outlives a scene (the match being
// started, and further parts as they move in). The app, each tool and each test make
// one, then bind it to the engine that runs it; two sessions bound to two engines on two
// threads never share state.
//
// A session must outlive the engine's objects: make it before the engine, so the engine
// goes first.
class GameSession {
  public:
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Hands every part to `engine`, where the game's code finds it (SessionPart<T>()).
    void Bind(engine::Engine& engine);

    MatchRecord match;

    // The player's records, the persistence hooks, the language, the host and the graphics.
    PlayerRecords records;
    PersistenceHooks persistenceHooks;
    OnlineRequests::OnlineLink online;
    WorkshopSetup workshop;
    LanguageSetting language;
    AdRewards adRewards;
    HostBridge hostBridge;
    GraphicsQuality quality;
};

}  // namespace zarnoth
