#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of listeners a control calls when something happens to it (a click, a
// new value). Listeners added while it fires wait for the next time.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        // A copy, so a listener may add or remove listeners of this event.
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now)
            if (l) l(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
