/*
 * Finds the scene's event bus on first use and keeps it in the session's link, so later calls skip
 * the search.
 */
#include "core/EventManager.h"

#include "core/SessionPart.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zarnoth {

EventBusLink& EventManager::link() {
    return SessionPart<EventBusLink>();
}

EventManager* EventManager::instance() {
    engine::Ref<EventManager>& eventManager = link().eventManager;
    if (!eventManager) {
        EventManager* found = engine::FindObjectOfType<EventManager>();
        if (!found) {
            engine::Log::Warning(
                "There needs to be one active EventManager on a game object in this scene.");
            // Nothing is cached on failure, so each later call searches and warns again.
            return nullptr;
        }
        eventManager = found;
    }
    return eventManager.get();
}

}  // namespace zarnoth
