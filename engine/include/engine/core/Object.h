#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object dies.
struct Anchor {
    Object* object = nullptr;
};
template <class T>
class Held;
}  // namespace detail

// Base of everything that lives in the world and can be destroyed: game objects
// and components.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once Destroy was requested (the object still exists until the end of the frame).
    bool alive() const { return !destroyRequested_; }
    uint64_t instanceId() const { return id_; }

  protected:
    friend class Engine;
    friend class GameObject;
    template <class T>
    friend class Ref;
    template <class T>
    friend class detail::Held;
    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }
    bool destroyRequested_ = false;

  private:
    std::shared_ptr<detail::Anchor> anchor_;
    uint64_t id_;
};

namespace detail {
// The engine's own handle: reads the object until it is freed, dying or not, for its
// bookkeeping between Destroy and the end of the frame (the queue of the dying, the subtree
// being torn down, the parts an animation poses, the controls the event system talks to),
// which asks alive() where it matters. Game code holds a Ref.
template <class T>
class Held {
  public:
    Held() = default;
    Held(T* object) {
        if (object) anchor_ = static_cast<const Object*>(object)->anchor();
    }
    T* get() const {
        return anchor_ && anchor_->object ? static_cast<T*>(anchor_->object) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { anchor_.reset(); }

  private:
    std::shared_ptr<Anchor> anchor_;
};
}  // namespace detail

// A weak handle to an object: reads as null from Destroy on (once alive() is false), though
// the object itself lives on to the end of the frame for plain pointers held within it.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) anchor_ = static_cast<const Object*>(object)->anchor();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor_) {}

    T* get() const {
        return anchor_ && anchor_->object && anchor_->object->alive()
                   ? static_cast<T*>(anchor_->object)
                   : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // The object until it is freed at the end of the frame it was destroyed in, dying or
    // not: for code that sees the frame of a Destroy out as a plain pointer would (a routine
    // waiting in that frame, a display of what was there), asking alive() where it matters.
    T* untilFreed() const {
        return anchor_ && anchor_->object ? static_cast<T*>(anchor_->object) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { anchor_.reset(); }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
