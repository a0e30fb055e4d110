#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zarnoth {

// A typed event: listeners are called in the order they subscribed, with the event's
// payload. A listener listens while it holds the Subscription it was given; destroying or
// resetting that stops it, and a subscription may outlive its event. Subscribing or
// leaving during a raise counts from the next raise.
template <typename... Args>
class Event {
    using Action = std::function<void(Args...)>;
    using Listeners = std::vector<std::shared_ptr<const Action>>;

  public:
    class Subscription {
      public:
        Subscription() = default;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                listeners_ = std::move(other.listeners_);
                action_ = std::exchange(other.action_, nullptr);
            }
            return *this;
        }
        ~Subscription() { Reset(); }

        // Stops listening; nothing to do when not listening.
        void Reset() {
            if (const std::shared_ptr<Listeners> listeners = listeners_.lock()) {
                const auto it = std::find_if(
                    listeners->begin(), listeners->end(),
                    [this](const auto& listener) { return listener.get() == action_; });
                if (it != listeners->end()) listeners->erase(it);
            }
            listeners_.reset();
            action_ = nullptr;
        }
        explicit operator bool() const { return action_ != nullptr && !listeners_.expired(); }

      private:
        friend class Event;
        Subscription(const std::shared_ptr<Listeners>& listeners, const Action* action)
            : listeners_(listeners), action_(action) {}

        std::weak_ptr<Listeners> listeners_;
        const Action* action_ = nullptr;
    };

    Event() = default;
    // Listeners stay with the event they subscribed to.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Action action) {
        auto listener = std::make_shared<const Action>(std::move(action));
        const Action* id = listener.get();
        listeners_->push_back(std::move(listener));
        return Subscription(listeners_, id);
    }

    void Raise(Args... args) const {
        // A copy: the raise calls the listeners of the moment it starts.
        const Listeners listeners = *listeners_;
        for (const auto& listener : listeners)
            if (*listener) (*listener)(args...);
    }

    std::size_t listenerCount() const { return listeners_->size(); }

  private:
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace zarnoth
