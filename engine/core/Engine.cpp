/*
 * Runs the game loop and owns what lives in it: game objects, callback lists, routines and scene
 * loads. Frame advances the clocks, runs the fixed steps, then Update, routines, LateUpdate,
 * drawing and GUI, and does the destroying, scene switching and tidying at the end. Callbacks may
 * create or destroy things during a pass, so removal empties a slot and CompactLists closes the
 * gaps later. A behaviour enters the callback lists after its Start has run, and leaves them when
 * it is disabled or destroyed.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Each thread runs its own engine, so two runs can share a process.
thread_local Engine* current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 100;

// These values index lists_, listIndex_ and the flag table below, so the orders must match. The
// loops over the lists also count to 4.
enum ListId { kUpdate = 0, kLate = 1, kFixed = 2, kGui = 3 };
constexpr unsigned kListFlag[4] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate, kCallsOnGUI};

template <class F>
void Guarded(const char* what, const Behaviour& b, F&& f) {
    // A standard exception is logged and swallowed, so one failing callback does not stop the
    // others or the engine. Other thrown types pass through.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Error: ") + e.what() + " (" + what + " of '" + b.name() + "')");
    }
}

// Parents come before their children in the result; DestroyNow relies on this and walks it
// backwards to free children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

Engine::Engine() {
    // The newest engine on a thread takes over as current. The destructor clears the pointer just
    // when it still names that engine.
    current = this;
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still reach systems), then routines, then systems,
    // then the modules' run state that all of them may still read.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->transform()->parent()) DestroyNow(objects_[i].get());
    objects_.clear();
    // A coroutine handle does not own its frame, so frames still suspended are destroyed by hand
    // before the tasks go.
    for (auto& t : tasks_)
        if (t && t->root) t->root.destroy();
    tasks_.clear();
    systems_.clear();
    runStates_.clear();
    if (current == this) current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

// The counter is shared by all engines and threads, so a slot number means the same service in
// each engine.
size_t Engine::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::MissingService(const char* type) {
    throw std::logic_error(std::string("the engine has no ") + type + "; nobody provided it");
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

// The scene of the topmost ancestor counts, whatever the object's own number, because
// ActivateScene destroys roots and their children go with them.
int Engine::RootScene(const GameObject& o) {
    const Transform* t = o.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

size_t Engine::objectCount() const {
    return liveObjects_;
}

GameObject* Engine::NewObject(std::string name, Transform* parent, int scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The slot is the object's index in objects_. DestroyNow frees through it, so whoever moves an
    // object must update it.
    go->slot_ = objects_.size();
    go->scene_ = scene;
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// --- life cycle ---------------------------------------------------------------

void Engine::OnBecameActive(Behaviour& b) {
    b.onEnableCalled_ = true;
    Guarded("OnEnable", b, [&] { b.OnEnable(); });
    // OnEnable may have disabled or destroyed the behaviour; it must then not be queued or listed.
    if (!b.onEnableCalled_ || !b.alive()) return;
    if (!b.started_) {
        // Stops a behaviour that is switched off and on before its Start from being queued twice.
        if (!b.startPending_) {
            b.startPending_ = true;
            pendingStart_.push_back(&b);
        }
        return;
    }
    // Reached on activations after Start has run. An index below 0 means "not in this list", which
    // prevents a second entry.
    for (int k = 0; k < 4; ++k)
        if ((b.callbacks_ & kListFlag[k]) && b.listIndex_[k] < 0) {
            b.listIndex_[k] = static_cast<int>(lists_[k].size());
            lists_[k].push_back(&b);
        }
}

void Engine::OnBecameInactive(Behaviour& b) {
    b.onEnableCalled_ = false;
    for (int k = 0; k < 4; ++k)
        if (b.listIndex_[k] >= 0) {
            // Emptied rather than erased, because Dispatch may be walking this list right now.
            lists_[k][static_cast<size_t>(b.listIndex_[k])] = nullptr;
            b.listIndex_[k] = -1;
            listsDirty_ = true;
        }
    Guarded("OnDisable", b, [&] { b.OnDisable(); });
}

void Engine::FlushStarts() {
    // Starts may create objects whose Starts run in this same flush.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Null entries were left by behaviours destroyed while waiting. Fetched by index because
        // the list can grow during the loop.
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        // Cleared before the checks, so a behaviour skipped because it is disabled can be queued
        // again the next time it is enabled.
        b->startPending_ = false;
        if (!b->alive() || !b->isActiveAndEnabled() || b->started_) continue;
        b->started_ = true;
        Guarded("Start", *b, [&] { b->Start(); });
        // Start may have disabled the behaviour. It is then left out, and OnBecameActive lists it
        // when it comes back.
        if (b->onEnableCalled_ && b->alive()) {
            b->started_ = true;
            for (int k = 0; k < 4; ++k)
                if ((b->callbacks_ & kListFlag[k]) && b->listIndex_[k] < 0) {
                    b->listIndex_[k] = static_cast<int>(lists_[k].size());
                    lists_[k].push_back(b);
                }
        }
    }
    pendingStart_.clear();
}

void Engine::Dispatch(int list, void (Behaviour::*fn)()) {
    auto& l = lists_[list];
    // The count is fixed before the pass, so behaviours added by a callback wait for the next one.
    // Access is by index because such additions may move the storage.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = l[i];
        if (!b || !b->alive()) continue;
        try {
            (b->*fn)();
        } catch (const std::exception& e) {
            Log::Error(std::string("Error: ") + e.what() + " (in '" + b->name() + "')");
        }
    }
}

// Closes the gaps without changing the order and rewrites the stored indices. It must not run
// while a pass is walking the lists, so Frame calls it after the last one.
void Engine::CompactLists() {
    if (listsDirty_) {
        for (int k = 0; k < 4; ++k) {
            auto& l = lists_[k];
            size_t w = 0;
            for (size_t r = 0; r < l.size(); ++r)
                if (l[r]) {
                    l[r]->listIndex_[k] = static_cast<int>(w);
                    l[w++] = l[r];
                }
            l.resize(w);
        }
        listsDirty_ = false;
    }
    if (tasksDirty_) {
        size_t w = 0;
        for (size_t r = 0; r < tasks_.size(); ++r)
            if (tasks_[r]) {
                tasks_[r]->slot = w;
                tasks_[w++] = std::move(tasks_[r]);
            }
        tasks_.resize(w);
        tasksDirty_ = false;
    }
    // Objects are packed once more than half the slots are empty: 40 live in 100 slots triggers
    // it, 60 does not.
    if (liveObjects_ * 2 < objects_.size()) {
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r)
            if (objects_[r]) {
                objects_[r]->slot_ = w;
                objects_[w++] = std::move(objects_[r]);
            }
        objects_.resize(w);
    }
}

// --- routines -----------------------------------------------------------------

void Engine::RegisterTask(RoutineTask* task) {
    // The engine takes ownership of the task here, and the slot lets FinishTask find it directly.
    task->slot = tasks_.size();
    tasks_.emplace_back(task);
}

void Engine::FinishTask(RoutineTask* task) {
    // A coroutine that is executing must not have its frame destroyed. ResumeTasks calls again
    // once it has suspended.
    if (task->running) return;
    if (Behaviour* owner = task->owner) {
        auto& r = owner->routines_;
        r.erase(std::remove(r.begin(), r.end(), task), r.end());
    }
    // The task is taken off its owner and out of tasks_ before the frame is destroyed, so code run
    // by the destructors finds no half-removed task.
    std::coroutine_handle<> root = task->root;
    task->root = {};
    size_t slot = task->slot;
    // Destroying the frame runs destructors of its locals, which may start routines.
    std::unique_ptr<RoutineTask> owned = std::move(tasks_[slot]);
    tasksDirty_ = true;
    if (root) root.destroy();
}

void Engine::AbortTask(RoutineTask* task) {
    // A state that is no longer Running is kept, so a finished routine is not turned into an
    // aborted one. A routine that aborts itself is cleaned up when its resume returns.
    if (task->status->state == RoutineState::Running) task->status->state = RoutineState::Aborted;
    if (!task->running) FinishTask(task);
}

bool Engine::TaskReady(const RoutineTask& t, WaitKind phase) const {
    const long long frame = time_.frameCount;
    switch (phase) {
        case WaitKind::NextFrame:  // the pass after Update
            // A routine that began its wait in this frame stays suspended until a later one, even
            // if its time or condition is already met.
            if (frame <= t.frameSet) return false;
            switch (t.wait) {
                case WaitKind::NextFrame:
                    return true;
                case WaitKind::Seconds:
                    return time_.time >= t.until;
                case WaitKind::Realtime:
                    return time_.unscaledTime >= t.until;
                case WaitKind::Predicate:
                    // A missing condition counts as met. The predicate may throw, which
                    // ResumeTasks handles.
                    return !t.predicate || t.predicate();
                default:
                    return false;
            }
        case WaitKind::EndOfFrame:
        case WaitKind::FixedUpdate:
            // A wait begun during this very pass carries its number and is left for the next pass
            // of that kind.
            return t.wait == phase && t.passSet < passCounter_;
        default:
            return false;
    }
}

void Engine::ResumeTasks(WaitKind phase) {
    ++passCounter_;
    // Routines started during the pass are beyond this count and are not visited in it.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (!t || t->running || t->status->state != RoutineState::Running) continue;
        bool ready = false;
        try {
            ready = TaskReady(*t, phase);
        } catch (const std::exception& e) {
            Log::Error(std::string("Error: ") + e.what());
            // A condition that throws ends its routine, as it could throw again on each later
            // pass.
            AbortTask(t);
            continue;
        }
        if (!ready) continue;
        // The old wait is cleared before resuming, because the routine sets its next one while it
        // runs.
        t->wait = WaitKind::None;
        t->predicate = nullptr;
        t->running = true;
        t->leaf.resume();
        t->running = false;
        // Picks up routines that completed or were aborted while running, which FinishTask refused
        // to touch at that time.
        if (t->status->state != RoutineState::Running) FinishTask(t);
    }
}

// --- destruction --------------------------------------------------------------

void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->alive()) return;
    if (delaySeconds > 0) {
        // The delay counts in scaled game time, so it stands still while the time scale is 0.
        timedDestroys_.push_back({Ref<Object>(object), time_.time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        // The whole subtree is marked at once although it is freed later, but just its root is
        // queued, since DestroyNow takes the children along.
        for (GameObject* g : all) {
            g->destroyRequested_ = true;
            for (auto& c : g->components_) c->destroyRequested_ = true;
            g->transform_.destroyRequested_ = true;
        }
    } else if (dynamic_cast<Transform*>(object)) {
        Log::Error("Cannot destroy a transform; destroy its game object instead");
        return;
    } else {
        object->destroyRequested_ = true;
    }
    destroyQueue_.emplace_back(object);
}

// Frees during the call instead of at the end of the frame, so the caller must not use the pointer
// afterwards.
void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void Engine::DestroyComponentNow(Component* c) {
    // A transform is part of its game object and cannot be removed alone.
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->onEnableCalled_) OnBecameInactive(*b);
        b->StopAllCoroutines();
        // OnDestroy is skipped for a behaviour that was never awoken. It runs while the component
        // is still attached to its object.
        if (b->awoken_) Guarded("OnDestroy", *b, [&] { b->OnDestroy(); });
        if (b->startPending_)
            std::replace(pendingStart_.begin(), pendingStart_.end(), b,
                         static_cast<Behaviour*>(nullptr));
        for (int k = 0; k < 4; ++k)
            if (b->listIndex_[k] >= 0) {
                lists_[k][static_cast<size_t>(b->listIndex_[k])] = nullptr;
                listsDirty_ = true;
            }
    }
    auto& comps = go->components_;
    // Searched after the callbacks, which may have changed the list of components.
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyNow(GameObject* root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // These references turn null when a callback destroys one of the objects meanwhile, which is
    // why each loop tests them.
    std::vector<detail::Held<GameObject>> refs(all.begin(), all.end());
    for (GameObject* g : all) g->destroyRequested_ = true;
    // Disable everything first, then OnDestroy, then free: callbacks see a whole tree.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
                if (b->onEnableCalled_) OnBecameInactive(*b);
                b->StopAllCoroutines();
            }
    }
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
                // Repeated because OnDisable, run in the loop above, may have started new
                // routines.
                b->StopAllCoroutines();
                if (b->awoken_) {
                    // Cleared before the call, so a nested destroy from inside OnDestroy does not
                    // call it a second time.
                    b->awoken_ = false;
                    Guarded("OnDestroy", *b, [&] { b->OnDestroy(); });
                }
            }
    }
    // Only the root can have a parent outside this tree, and that parent must not keep a pointer
    // to it.
    if (GameObject* r = refs.front().get()) r->transform_.DetachFromParent();
    // Backwards through the parent-first list, so children are freed before their parents.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (b->startPending_)
                    std::replace(pendingStart_.begin(), pendingStart_.end(), b,
                                 static_cast<Behaviour*>(nullptr));
                for (int k = 0; k < 4; ++k)
                    if (b->listIndex_[k] >= 0) {
                        lists_[k][static_cast<size_t>(b->listIndex_[k])] = nullptr;
                        listsDirty_ = true;
                    }
            }
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        size_t slot = g->slot_;
        // Empties the slot and leaves the others in place, so their indices stay valid until
        // CompactLists.
        objects_[slot].reset();
        --liveObjects_;
    }
}

void Engine::RunDeferredDestruction() {
    // OnDestroy may destroy more: keep going until the queue is empty.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<detail::Held<Object>> queue;
        // Requests made by callbacks go into the now empty queue and are handled in the next
        // round. After 64 rounds the rest waits for the next frame, so objects that keep
        // destroying others cannot hang this one.
        queue.swap(destroyQueue_);
        for (auto& r : queue) {
            Object* o = r.get();
            // Already gone, for example together with a parent queued earlier.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// --- scenes -------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[name] = std::move(builder);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no scene of that name");
        op->failed = true;
        // Marked done as well as failed, so code that waits for isDone does not wait for ever on
        // an unknown scene.
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    loads_.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    if (loads_.empty()) return;
    // Loads are handled one at a time in the order requested. The shared pointer is copied because
    // the entry is erased before activation.
    auto op = loads_.front();
    // Progress climbs to 0.9 in equal parts over loadFrames_ frames, then waits there until
    // activation is allowed.
    if (op->progress < 0.9f) op->progress = std::min(0.9f, op->progress + 0.9f / loadFrames_);
    if (op->progress >= 0.9f && op->allowSceneActivation) {
        loads_.erase(loads_.begin());
        ActivateScene(*op);
    }
}

void Engine::ActivateScene(AsyncOperation& op) {
    // The roots are collected before the first one is destroyed, because callbacks may add to
    // objects_ and disturb the walk. Roots with another scene number are left alone.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->transform()->parent() && o->scene_ == activeScene_) roots.push_back(o.get());
    std::vector<detail::Held<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) DestroyNow(r.get());
    // Number and name change before the systems and the builder run, so both already see the new
    // scene as active.
    activeScene_ = nextScene_++;
    activeSceneName_ = op.sceneName;
    for (auto& s : systems_) s->OnSceneBuilding(op.sceneName);
    try {
        scenes_[op.sceneName]();
    } catch (const std::exception& e) {
        Log::Error("Error: building scene '" + op.sceneName + "': " + e.what());
    }
    op.progress = 1.0f;
    op.isDone = true;
    Log::Info("Scene '" + op.sceneName + "' loaded");
}

// --- the loop -----------------------------------------------------------------

void Engine::Frame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realSeconds);
    t.unscaledTime += realSeconds;
    t.realtime += realSeconds;
    // The cap and the scale shape game time alone. With 0.5 s real, a cap of 0.1 and scale 0.5, dt
    // is 0.05 while the unscaled clocks advance by 0.5.
    const double dt = std::min(realSeconds, static_cast<double>(t.maximumDeltaTime)) *
                      std::max(0.0f, t.timeScale);
    t.deltaTime = static_cast<float>(dt);
    t.time += dt;

    for (auto& s : systems_) s->OnFrameBegin();

    t.fixedAccumulator += dt;
    int steps = 0;
    // With steps of 0.02, a dt of 0.05 runs two and carries 0.01 over. The tiny allowance stops
    // rounding from delaying a step that is due, and a step size of 0 turns fixed steps off.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        if (++steps > kMaxFixedStepsPerFrame) {
            // Past the limit the backlog is dropped, so a long stall costs game steps instead of
            // freezing the frame.
            t.fixedAccumulator = 0;
            break;
        }
        const float step = t.fixedDeltaTime;
        t.fixedAccumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        // Run before each fixed pass, so behaviours created in the previous step are started and
        // take part in this one.
        FlushStarts();
        Dispatch(kFixed, &Behaviour::FixedUpdate);
        for (auto& s : systems_) s->OnFixedStep(step);
        ResumeTasks(WaitKind::FixedUpdate);
        t.inFixedStep = false;
    }
    // The allowance above can leave a tiny negative rest.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    // Runs again for behaviours enabled since the last fixed step, and for frames that had no
    // fixed step.
    FlushStarts();
    Dispatch(kUpdate, &Behaviour::Update);
    ResumeTasks(WaitKind::NextFrame);
    for (auto& s : systems_) s->OnAnimate();
    Dispatch(kLate, &Behaviour::LateUpdate);
    for (auto& s : systems_) s->OnRender();
    for (auto& s : systems_) s->OnGUIBegin();
    if (guiPass_) Dispatch(kGui, &Behaviour::OnGUI);
    for (auto& s : systems_) s->OnGUIEnd();
    ResumeTasks(WaitKind::EndOfFrame);

    if (!timedDestroys_.empty()) {
        std::vector<Timed> keep;
        for (auto& td : timedDestroys_) {
            if (!td.object) continue;
            if (td.at <= t.time)
                Destroy(td.object.get());
            else
                keep.push_back(td);
        }
        timedDestroys_.swap(keep);
    }
    // Destruction comes first, then the scene switch, then the packing, which also closes the gaps
    // those two leave.
    RunDeferredDestruction();
    ProcessSceneLoads();
    CompactLists();
    for (auto& s : systems_) s->OnFrameEnd();
}

// A quit request takes effect between frames; the frame in which it is made runs to its end.
void Engine::RunFrames(int n, double realSeconds) {
    for (int i = 0; i < n && !quitRequested_; ++i) Frame(realSeconds);
}

}  // namespace engine
