#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarnoth {

// A subscriber's callback. Callbacks are told apart by identity, so keep the
// action you subscribed to unsubscribe it later.
class EventAction {
  public:
    EventAction() = default;
    explicit EventAction(std::function<void()> fn);
    void operator()() const {
        if (fn_) (*fn_)();
    }
    bool operator==(const EventAction& o) const { return fn_ == o.fn_; }
    explicit operator bool() const { return fn_ != nullptr; }

  private:
    std::shared_ptr<std::function<void()>> fn_;
};

class EventManager;

// The bus the run found in its scene, kept while it lives. One per game session.
struct EventBusLink {
    engine::Ref<EventManager> eventManager;
};

// The scene's named-event bus: "MoneyUpdated", "WeightUpdated", "LanguageUpdated",
// "LookSmashed".
class EventManager : public engine::Behaviour {
  public:
    // The scene's bus, searched once and cached; null (with a warning) when the
    // scene has none.
    static EventManager* instance();

    static void addEvent(const std::string& eventname, const EventAction& action);
    static void removeEventByName(const std::string& eventname, const EventAction& action);
    static void InvokByMethodName(const std::string& methodname);

    // Subscribers of one name, in subscription order.
    std::map<std::string, std::vector<EventAction>> eventDictionary;

    // The link of the session the running engine belongs to.
    static EventBusLink& link();

  private:
    bool dictionaryReady_ = false;
};

}  // namespace zarnoth
