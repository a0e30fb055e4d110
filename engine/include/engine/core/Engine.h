#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

// A service the loop drives at fixed points (physics, rendering, input, audio).
// Systems never call game code; they get what they need from the engine.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Start of a frame, before any fixed step: read input, poll the window.
    virtual void OnFrameBegin() {}
    // Once per fixed step after every FixedUpdate, with the step's length.
    virtual void OnFixedStep(float /*dt*/) {}
    // After Update and the routines resumed after it, before LateUpdate: pose animations.
    virtual void OnAnimate() {}
    // After LateUpdate: draw the world.
    virtual void OnRender() {}
    // Around the behaviours' OnGUI calls.
    virtual void OnGUIBegin() {}
    virtual void OnGUIEnd() {}
    // After deferred destruction and scene activation: present the frame.
    virtual void OnFrameEnd() {}
    // A scene is about to be built, the one before it already destroyed (step 10).
    virtual void OnSceneBuilding(const std::string& /*scene*/) {}
};

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

// The world and its loop. The newest engine made on a thread is that thread's current one
// (tests make a fresh one); engines on different threads run side by side (docs/ENGINE.md).
//
// A frame, in order:
//   1. systems' OnFrameBegin (input, window events);
//   2. 0..n fixed steps, as many whole steps as the scaled frame time holds (the
//      remainder carries over); each: pending Starts, FixedUpdate, the systems'
//      OnFixedStep (physics), routines waiting for a fixed step;
//   3. pending Starts, then Update;
//   4. routines waiting for the next frame, seconds, real seconds or a predicate;
//   5. systems' OnAnimate (animation poses), then LateUpdate;
//   6. systems' OnRender;
//   7. GUI pass: OnGUIBegin, every OnGUI, OnGUIEnd;
//   8. routines waiting for the end of the frame;
//   9. timed destroys that are due, then deferred destruction;
//  10. scene loading and activation (the scene before destroyed, the systems'
//      OnSceneBuilding, the new scene built);
//  11. systems' OnFrameEnd.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread (each thread runs at most one at a time).
    static Engine& Current();
    static bool HasCurrent();

    // The run's own objects that a game hands to the engine that runs it, found by type.
    // The engine only holds the pointer; the owner (a game session) is made before the
    // engine and goes after it, so it outlives every object that asks.
    template <class T>
    void Provide(T* service) {
        const size_t slot = ServiceSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    // Null when nobody provided a T.
    template <class T>
    T* Find() const {
        const size_t slot = ServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    // Throws std::logic_error naming the missing service.
    template <class T>
    T& Get() const {
        if (T* s = Find<T>()) return *s;
        MissingService(typeid(T).name());
    }

    // What the engine's own modules keep for a run (the screen, the GUI's colour, the UI's
    // handlers and sprites, the listener's volume, the scene's look ...): one T per engine,
    // made from its start values on first use and gone with the engine, so every engine
    // starts afresh.
    template <class T>
    T& RunState() {
        const size_t slot = ServiceSlot<T>();
        if (runStates_.size() <= slot) runStates_.resize(slot + 1);
        if (!runStates_[slot]) runStates_[slot] = std::make_shared<T>();
        return *static_cast<T*>(runStates_[slot].get());
    }

    // One frame that took `realSeconds` of wall time.
    void Frame(double realSeconds);
    // Convenience for headless runs and tests: n frames of `realSeconds` each.
    void RunFrames(int n, double realSeconds = 1.0 / 60.0);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemIndex_[typeid(T)] = raw;
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Registers an already owned system under an interface type (for backends).
    template <class Iface>
    void SetSystemAs(Iface* system) {
        systemIndex_[typeid(Iface)] = system;
    }
    template <class T>
    T* AddSystemAs(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemIndex_[typeid(T)] = raw;
        return raw;
    }

    // Every live game object (in creation order), templates excluded unless asked.
    template <class F>
    void ForEachObject(F&& f, bool includeTemplates = false) const {
        for (const auto& o : objects_)
            if (o && o->alive() && (includeTemplates || RootScene(*o) != kTemplateScene)) f(*o);
    }
    size_t objectCount() const;

    void Destroy(Object* object, float delaySeconds = 0);
    void DestroyImmediate(Object* object);
    void QuitRequested(bool v) { quitRequested_ = v; }
    // Off: the behaviours' OnGUI calls and the UI's frame are skipped (a run that nobody
    // watches or touches).
    void SetGuiPass(bool on) { guiPass_ = on; }
    bool guiPass() const { return guiPass_; }
    bool quitRequested() const { return quitRequested_; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    int activeSceneHandle() const { return activeScene_; }
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // Internal hooks used by GameObject, Behaviour and routines.
    GameObject* NewObject(std::string name, Transform* parent, int scene);
    void OnBecameActive(Behaviour& b);
    void OnBecameInactive(Behaviour& b);
    void RegisterTask(RoutineTask* task);
    void FinishTask(RoutineTask* task);
    void AbortTask(RoutineTask* task);
    unsigned long long passCounter() const { return passCounter_; }
    static int RootScene(const GameObject& o);

  private:
    // One slot number per type of service or run state, the same for every engine of the
    // process.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    [[noreturn]] static void MissingService(const char* type);

    void FlushStarts();
    void Dispatch(int list, void (Behaviour::*fn)());
    void ResumeTasks(WaitKind phase);
    bool TaskReady(const RoutineTask& t, WaitKind phase) const;
    void RunDeferredDestruction();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessSceneLoads();
    void ActivateScene(AsyncOperation& op);
    void CompactLists();

    bool guiPass_ = true;
    TimeState time_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> lists_[4];
    bool listsDirty_ = false;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    bool tasksDirty_ = false;
    unsigned long long passCounter_ = 0;
    std::vector<detail::Held<Object>> destroyQueue_;
    struct Timed {
        Ref<Object> object;
        double at;
    };
    std::vector<Timed> timedDestroys_;
    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeSceneName_;
    int activeScene_ = 1;
    int nextScene_ = 2;
    int loadFrames_ = 2;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    bool quitRequested_ = false;
    std::vector<void*> services_;
    std::vector<std::shared_ptr<void>> runStates_;
};

// Every active object's first component of type T, in creation order.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    Engine::Current().ForEachObject([&](const GameObject& go) {
        if (!found && go.activeInHierarchy()) found = go.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    Engine::Current().ForEachObject([&](const GameObject& go) {
        if (go.activeInHierarchy())
            for (T* c : go.GetComponents<T>()) out.push_back(c);
    });
    return out;
}

}  // namespace engine
