/*
 * Runs coroutines as tasks, each holding a stack of nested frames of which the last is resumed.
 * Start runs a task up to its first wait; awaiting an inner coroutine pushes its frame, and when
 * that ends the outer one continues and pops it. SetWait records what a task waits for, and the
 * two tick passes resume it when due. Ended tasks stay listed until no pass is running, because
 * the passes walk the list by index.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct CoroutineTask {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    // Checked before the owner pointer is used, since the owner may be destroyed while its
    // coroutine waits.
    std::shared_ptr<ObjectLife> ownerLife;
    // Outermost frame first; the last one is where the sequence is suspended.
    std::vector<Coroutine::Handle> stack;
    detail::WaitKind wait = detail::WaitKind::None;
    double until = 0;
    int frame = 0;
    std::function<bool()> pred;
    bool setAtEndOfFrame = false;
    // True while the task's code is executing; its frames must not be destroyed then.
    bool running = false;
    bool failed = false;
    bool ended = false;
    std::shared_ptr<void> keepAlive;

    void DestroyFrames() {
        // Innermost first: each outer frame only holds a released handle to the inner one.
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
        // Dropped after the frames, because a coroutine lambda reads its captures from the
        // callable object and not from its frame.
        keepAlive.reset();
    }
};

namespace {

struct Scheduler {
    std::vector<std::unique_ptr<CoroutineTask>> tasks;
    std::uint64_t nextId = 1;
    int ticking = 0;
    bool endOfFrame = false;
};

Scheduler& State() {
    static Scheduler s;
    return s;
}

void Finish(CoroutineTask* task) {
    task->ended = true;
    // A coroutine that stops itself is still executing here, so Resume destroys its frames once
    // control is back.
    if (!task->running) task->DestroyFrames();
}

void RemoveEnded() {
    auto& tasks = State().tasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [](const std::unique_ptr<CoroutineTask>& t) { return t->ended && !t->running; }),
                tasks.end());
}

void Resume(CoroutineTask* task) {
    if (task->ended || task->stack.empty()) return;
    task->running = true;
    // Cleared before resuming, because the code that runs next may set a new wait.
    task->wait = detail::WaitKind::None;
    task->pred = nullptr;
    task->stack.back().resume();
    task->running = false;
    // The front frame is the outermost, so the task is over only when that one is done. A failure
    // in an inner frame ends the whole stack.
    if (task->failed || task->ended || task->stack.front().done()) {
        task->ended = true;
        task->DestroyFrames();
    }
}

bool Ready(CoroutineTask* task) {
    using detail::WaitKind;
    // A wait lasts at least until the next frame: one of 0 seconds set in frame 10 is ready in
    // frame 11 at the earliest.
    if (Time::frameCount() <= task->frame) return false;
    switch (task->wait) {
    case WaitKind::EndOfFrame: return false; // only the end-of-frame pass resumes these
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::time() >= task->until;
    case WaitKind::Realtime: return Time::unscaledTime() >= task->until;
    case WaitKind::Until:
    case WaitKind::While: {
        bool value = false;
        try {
            value = task->pred ? task->pred() : true;
        } catch (const std::exception& e) {
            Log::Exception(std::string("Coroutine wait condition threw: ") + e.what());
            // Reported as not ready; Tick then sees the failure and ends the task.
            task->failed = true;
            return false;
        }
        return task->wait == WaitKind::Until ? value : !value;
    }
    }
    return true;
}

} // namespace

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed, and the source is emptied below so that two objects
        // never destroy the same one.
        if (handle_ && owned_) handle_.destroy();
        handle_ = o.handle_;
        owned_ = o.owned_;
        o.handle_ = {};
        o.owned_ = false;
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_ && owned_) handle_.destroy();
}

Coroutine::Handle Coroutine::Release() {
    Handle h = handle_;
    handle_ = {};
    owned_ = false;
    return h;
}

// Starts the inner coroutine by returning its handle, which transfers control straight to it.
// Sharing the outer task means that a wait set in the inner coroutine suspends the whole sequence.
std::coroutine_handle<> Coroutine::await_suspend(Handle outer) {
    CoroutineTask* task = outer.promise().task;
    handle_.promise().task = task;
    handle_.promise().continuation = outer;
    owned_ = false; // the task owns the inner frame from here
    if (task) task->stack.push_back(handle_);
    return handle_;
}

void Coroutine::await_resume() {
    // The inner coroutine ended and handed control back: drop its frame.
    if (!handle_) return;
    CoroutineTask* task = handle_.promise().task;
    // Taken off the stack before it is destroyed, or DestroyFrames would destroy it a second time.
    if (task && !task->stack.empty() && task->stack.back() == handle_) task->stack.pop_back();
    handle_.destroy();
    handle_ = {};
    owned_ = false;
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // After a failure control goes back to Resume and not to the outer coroutine, which would
    // carry on as if the inner one had succeeded.
    if (p.task && p.task->failed) return std::noop_coroutine();
    if (p.continuation) return p.continuation;
    return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    std::string owner =
        (task && task->owner && task->ownerLife && task->ownerLife->exists) ? task->owner->GetName() : "?";
    Log::Exception("Coroutine of " + owner + " threw: " + what);
    if (task) task->failed = true;
}

void detail::SetWait(Coroutine::Handle h, WaitKind kind, float seconds, std::function<bool()> pred) {
    CoroutineTask* task = h.promise().task;
    if (!task) return;
    task->wait = kind;
    task->frame = Time::frameCount();
    // Tells TickEndOfFrame whether the wait was set during its own pass.
    task->setAtEndOfFrame = State().endOfFrame;
    task->pred = std::move(pred);
    // A negative wait is over at once; one of NaN would silently never end: both count as none.
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    if (kind == WaitKind::Seconds) task->until = static_cast<double>(Time::time()) + seconds;
    if (kind == WaitKind::Realtime) task->until = static_cast<double>(Time::unscaledTime()) + seconds;
}

CoroutineHandle CoroutineScheduler::Start(Behaviour* owner, Coroutine routine, std::shared_ptr<void> keepAlive) {
    if (!routine.Valid()) return {};
    auto task = std::make_unique<CoroutineTask>();
    task->keepAlive = std::move(keepAlive);
    task->id = State().nextId++;
    task->owner = owner;
    // The first step runs even without an owner, but the next Tick then ends the task.
    task->ownerLife = owner ? owner->Life() : nullptr;
    Coroutine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    // Stays valid if the first step starts other coroutines: the list may move its pointers, but
    // not the tasks they point to.
    CoroutineTask* raw = task.get();
    State().tasks.push_back(std::move(task));
    // Made before RemoveEnded can free the task. A routine that never waits has ended by the time
    // its handle is returned.
    CoroutineHandle handle{raw->id};
    Resume(raw);
    if (State().ticking == 0) RemoveEnded();
    return handle;
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (!handle) return;
    for (auto& t : State().tasks) {
        if (t->id == handle.id && !t->ended) Finish(t.get());
    }
    if (State().ticking == 0) RemoveEnded();
}

void CoroutineScheduler::StopAll(Behaviour* owner) {
    for (auto& t : State().tasks) {
        if (t->owner == owner && !t->ended) Finish(t.get());
    }
    if (State().ticking == 0) RemoveEnded();
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) {
    for (auto& t : State().tasks) {
        if (t->id == handle.id) return !t->ended;
    }
    return false;
}

void CoroutineScheduler::Tick() {
    auto& s = State();
    s.ticking += 1;
    // Coroutines started during this pass already ran their first step.
    std::size_t count = s.tasks.size();
    for (std::size_t i = 0; i < count && i < s.tasks.size(); ++i) {
        CoroutineTask* task = s.tasks[i].get();
        if (task->ended || task->running) continue;
        // An inactive or disabled owner ends the coroutine; it does not pause it until the owner
        // is enabled again.
        bool ownerOk = task->ownerLife && task->ownerLife->alive && task->owner->isActiveAndEnabled();
        if (!ownerOk) {
            Finish(task);
            continue;
        }
        if (Ready(task)) {
            Resume(task);
        } else if (task->failed) {
            Finish(task);
        }
    }
    s.ticking -= 1;
    if (s.ticking == 0) RemoveEnded();
}

void CoroutineScheduler::TickEndOfFrame() {
    auto& s = State();
    s.ticking += 1;
    s.endOfFrame = true;
    std::size_t count = s.tasks.size();
    for (std::size_t i = 0; i < count && i < s.tasks.size(); ++i) {
        CoroutineTask* task = s.tasks[i].get();
        if (task->ended || task->running || task->wait != detail::WaitKind::EndOfFrame) continue;
        bool ownerOk = task->ownerLife && task->ownerLife->alive && task->owner->isActiveAndEnabled();
        if (!ownerOk) {
            Finish(task);
            continue;
        }
        // A wait set during the updates of frame 7 is due at the end of frame 7. One set in the
        // end-of-frame pass of frame 7 is due at the end of frame 8, so a loop on this wait runs
        // once a frame.
        bool due = task->frame < Time::frameCount() || !task->setAtEndOfFrame;
        if (due) Resume(task);
    }
    s.endOfFrame = false;
    s.ticking -= 1;
    if (s.ticking == 0) RemoveEnded();
}

int CoroutineScheduler::Count() {
    int n = 0;
    // Ended tasks may still be listed during a pass and are not counted.
    for (auto& t : State().tasks) n += t->ended ? 0 : 1;
    return n;
}

void CoroutineScheduler::Clear() {
    // A task that is executing is only marked here, and loses its frames when Resume regains
    // control.
    for (auto& t : State().tasks) Finish(t.get());
    if (State().ticking == 0) RemoveEnded();
}

} // namespace engine
