#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
struct RoutineTask;

// Something attached to a game object. Plain components have no life cycle;
// behaviours (below) do.
class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Copies the values a designer would author on a template (numbers, colours,
    // flags) from `source`, a component of the same type on the template that
    // this object was instantiated from. References to other objects stay as the
    // factory built them.
    virtual void CopyAuthored(const Component& source);

  protected:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
};

// Which life-cycle calls a behaviour type overrides, found at compile time so the
// loop only dispatches calls that do something.
enum CallbackFlags : unsigned {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsOnGUI = 1u << 3,
};

// A component with a life cycle. The contract, in the order the engine calls it:
class Behaviour : public Component {
  public:
    // Once, when the component is added to an active object or its object first
    // becomes active in the hierarchy; the object's other components exist.
    virtual void Awake() {}
    // Each time the behaviour becomes enabled and its object active in the hierarchy
    // (right after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the first FixedUpdate or Update after the first OnEnable; runs at
    // the next start point of the loop, so objects made during Update start next frame.
    virtual void Start() {}
    // Each fixed step, before the physics step; Time::deltaTime() is the step length.
    virtual void FixedUpdate() {}
    // Once a frame, after the fixed steps.
    virtual void Update() {}
    // Once a frame, after every Update and the routines resumed after it.
    virtual void LateUpdate() {}
    // In the overlay pass, after the world is rendered; draw immediate-mode GUI here.
    virtual void OnGUI() {}
    // When the behaviour is disabled, its object deactivated, or before OnDestroy.
    virtual void OnDisable() {}
    // When the object or the component is destroyed (only if Awake ran).
    virtual void OnDestroy() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine now until its first wait; it then belongs to this behaviour
    // and is aborted when the behaviour is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    ~Behaviour() override;

  protected:
    friend class Engine;
    friend class GameObject;
    friend struct RoutineTask;
    unsigned callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool startPending_ = false;
    int listIndex_[4] = {-1, -1, -1, -1};
    std::vector<RoutineTask*> routines_;
};

namespace detail {
template <class T>
constexpr unsigned CallbacksOf() {
    unsigned f = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
            f |= kCallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            f |= kCallsLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            f |= kCallsFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) f |= kCallsOnGUI;
    }
    return f;
}
}  // namespace detail

}  // namespace engine
