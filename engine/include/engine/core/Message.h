#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// A component that takes named text messages sent to its object by name: the way a host
// platform (an Android activity, say) answers the game.
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;
    // Handles `method` with its text value; false when the receiver has no such method.
    virtual bool ReceiveMessage(std::string_view method, std::string_view value) = 0;
};

// Delivers `method`(`value`) at once to every receiving component of the first active
// object named `objectName`, in component order. False, with a warning in the log, when
// there is no such object or none of its components takes the method.
inline bool SendMessage(std::string_view objectName, std::string_view method,
                        std::string_view value) {
    GameObject* target = GameObject::Find(objectName);
    if (!target || !target->alive()) {
        Log::Warning("SendMessage " + std::string(method) + ": no object called '" +
                     std::string(objectName) + "'");
        return false;
    }
    bool taken = false;
    for (auto* receiver : target->GetComponents<MessageReceiver>()) {
        if (!target->alive()) break;
        taken = receiver->ReceiveMessage(method, value) || taken;
    }
    if (!taken)
        Log::Warning("SendMessage: '" + std::string(objectName) + "' has no receiver for " +
                     std::string(method));
    return taken;
}

}  // namespace engine
