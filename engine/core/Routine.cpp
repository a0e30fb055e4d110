/*
 * Runs coroutines as tasks owned by a behaviour. StartCoroutine wraps a routine in a task,
 * registers it with the engine and runs it up to its first suspension. The task's leaf is the
 * innermost routine, the one to resume next: awaiting a child moves it down, and finishing the
 * child moves it back to the parent. The status shared with the handle tells whether the task is
 * still running.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void RoutineTask::SetWait(WaitKind kind, double untilTime) {
    wait = kind;
    until = untilTime;
    frameSet = engine->time().frameCount;
    passSet = engine->passCounter();
    // Clears the old predicate, so callers that need one must set it after this call.
    predicate = nullptr;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* t = p.task;
    // A nested routine has ended: hand control straight to its parent. If the child threw, the
    // state is already Aborted and the parent is not resumed.
    if (t && p.continuation && t->status->state == RoutineState::Running) {
        t->leaf = p.continuation;
        return p.continuation;
    }
    // Only the outermost routine, which has no continuation, completes the task.
    if (t && !p.continuation && t->status->state == RoutineState::Running)
        t->status->state = RoutineState::Done;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Error: ") + e.what());
    } catch (...) {
        Log::Error("Error: unknown exception in a routine");
    }
    // The exception stops here: it is logged and ends the whole task instead of reaching the
    // awaiting parent.
    if (task) task->status->state = RoutineState::Aborted;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = handle_.promise();
    // The child joins its parent's task and becomes the leaf. Returning its handle starts it at
    // once, without going back through the engine.
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

void RoutineHandle::await_suspend(Routine::Handle h) {
    // The predicate keeps its own copy of the status, so it does not depend on this handle's
    // lifetime.
    auto s = status_;
    RoutineTask* t = h.promise().task;
    t->SetWait(WaitKind::Predicate);
    t->predicate = [s] { return s->state != RoutineState::Running; };
}

void detail::PredicateAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    t->SetWait(WaitKind::Predicate);
    t->predicate = std::move(predicate);
}

double detail::ScaledNow() {
    return Engine::Current().time().time;
}
double detail::RealNow() {
    return Engine::Current().time().unscaledTime;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !alive()) {
        Log::Warning("Cannot start a routine on '" + name() + "': the object is inactive");
        return {};
    }
    Routine::Handle h = routine.release();
    if (!h) return {};
    Engine& e = Engine::Current();
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->root = h;
    t->leaf = h;
    t->owner = this;
    t->engine = &e;
    h.promise().task = t;
    routines_.push_back(t);
    e.RegisterTask(task.release());
    // Built before FinishTask is called, so the task is not read after that call.
    RoutineHandle handle(t->status);
    t->running = true;
    // The first part runs inside this call, so a routine that never waits is finished before the
    // caller gets the handle.
    t->leaf.resume();
    t->running = false;
    if (t->status->state != RoutineState::Running) e.FinishTask(t);
    return handle;
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (!handle.valid()) return;
    // Loops over a copy, so aborting may change routines_ without upsetting the iteration.
    for (RoutineTask* t : std::vector<RoutineTask*>(routines_))
        if (t->status == handle.status()) t->engine->AbortTask(t);
}

void Behaviour::StopAllCoroutines() {
    for (RoutineTask* t : std::vector<RoutineTask*>(routines_)) t->engine->AbortTask(t);
}

}  // namespace engine
