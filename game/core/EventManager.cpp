#include "core/EventManager.h"

#include <algorithm>
#include <exception>

#include "core/SessionPart.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zarnoth {

EventAction::EventAction(std::function<void()> fn)
    : fn_(std::make_shared<std::function<void()>>(std::move(fn))) {}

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
            return nullptr;
        }
        eventManager = found;
        if (!found->dictionaryReady_) {
            found->eventDictionary.clear();
            found->dictionaryReady_ = true;
        }
    }
    return eventManager.get();
}

void EventManager::addEvent(const std::string& eventname, const EventAction& action) {
    try {
        EventManager* bus = instance();
        if (!bus) return;
        bus->eventDictionary[eventname].push_back(action);
    } catch (const std::exception&) {
        // A failed subscription is simply not made.
    }
}

void EventManager::removeEventByName(const std::string& eventname, const EventAction& action) {
    EventManager* bus = link().eventManager.get();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventname);
    if (it == bus->eventDictionary.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), action);
    if (pos != list.end()) list.erase(pos);
}

void EventManager::InvokByMethodName(const std::string& methodname) {
    EventManager* bus = instance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(methodname);
    if (it == bus->eventDictionary.end()) return;
    // Subscribers changing the list during the raise affect the next raise only.
    const std::vector<EventAction> subscribers = it->second;
    for (const EventAction& a : subscribers) a();
}

}  // namespace zarnoth
