#pragma once

#include <exception>
#include <utility>

#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarnoth {

class EventManager;

// The bus the run found in its scene, kept while it lives. One per game session.
struct EventBusLink {
    engine::Ref<EventManager> eventManager;
};

// The scene's event bus: what many listeners follow, one typed event each.
class EventManager : public engine::Behaviour {
  public:
    // The language was set (Language::currentlanguage), even to the one it was.
    Event<> languageUpdated;
    // The player's currency changed.
    Event<> moneyUpdated;
    // The army being edited changed weight.
    Event<> weightUpdated;
    // A killed unit flies off.
    Event<> lookSmashed;

    // The scene's bus, searched once and cached; null (with a warning) when the scene has
    // none.
    static EventManager* instance();

    // `action` follows `event` of the scene's bus while the subscription is held; no
    // subscription when the scene has no bus.
    template <typename... Args, typename Action>
    static typename Event<Args...>::Subscription Listen(Event<Args...> EventManager::*event,
                                                        Action&& action) {
        try {
            if (EventManager* bus = instance())
                return (bus->*event).Subscribe(std::forward<Action>(action));
        } catch (const std::exception&) {
            // A failed subscription is simply not made.
        }
        return {};
    }

    // Raises `event` of the scene's bus, when the scene has one.
    template <typename... Args, typename... Payload>
    static void Raise(Event<Args...> EventManager::*event, Payload&&... payload) {
        if (EventManager* bus = instance()) (bus->*event).Raise(std::forward<Payload>(payload)...);
    }

    // The link of the session the running engine belongs to.
    static EventBusLink& link();
};

}  // namespace zarnoth
