// Step-wise sequences as C++20 coroutines, started on a behaviour with StartCoroutine.
//   Coroutine Blink() { co_await WaitForSeconds(0.5f); ...; co_await Fade(); }
// A coroutine runs at once up to its first wait, then resumes in the frame's coroutine phase
// (after Update). It ends, with its frame freed, when it returns, throws (logged), is stopped,
// or its behaviour is disabled or destroyed. Capture nothing by reference that may die first:
// member functions and plain parameters are safe; a lambda is safe only when handed to
// StartCoroutine itself (not called first), which keeps the lambda alive as long as its frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
struct CoroutineTask;

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        CoroutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Coroutine get_return_object() noexcept { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();
    };

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : handle_(o.handle_), owned_(o.owned_) {
        o.handle_ = {};
        o.owned_ = false;
    }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over to the scheduler.
    Handle Release();

    // co_await another coroutine: it starts at once and the caller goes on when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle outer);
    void await_resume();

private:
    explicit Coroutine(Handle h) : handle_(h), owned_(true) {}
    Handle handle_;
    bool owned_ = false;
};

// Identifies a started coroutine for StopCoroutine; empty when nothing was started.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, While, EndOfFrame };
void SetWait(Coroutine::Handle h, WaitKind kind, float seconds, std::function<bool()> pred);
} // namespace detail

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, detail::WaitKind::NextFrame, 0, {}); }
    void await_resume() const noexcept {}
};

// Resumes at the very end of the current frame, after drawing (from a step that already runs at
// the end of a frame: the end of the next one).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, detail::WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};

// Waits in scaled game time: stands still while the time scale is 0. Always at least one frame.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, detail::WaitKind::Seconds, seconds, {}); }
    void await_resume() const noexcept {}
};

// Waits in unscaled time, whatever the time scale. Always at least one frame.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, detail::WaitKind::Realtime, seconds, {}); }
    void await_resume() const noexcept {}
};

// Checks the predicate once a frame from the next frame on; resumes when it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { detail::SetWait(h, detail::WaitKind::Until, 0, std::move(pred)); }
    void await_resume() const noexcept {}
};

// Resumes once the predicate stops holding (checked from the next frame on).
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { detail::SetWait(h, detail::WaitKind::While, 0, std::move(pred)); }
    void await_resume() const noexcept {}
};

// The frame loop's side of coroutines; game code goes through Behaviour.
class CoroutineScheduler {
public:
    // `keepAlive` (the lambda a coroutine came from) is released after the frame is freed.
    static CoroutineHandle Start(Behaviour* owner, Coroutine routine, std::shared_ptr<void> keepAlive = nullptr);
    static void Stop(CoroutineHandle handle);
    static void StopAll(Behaviour* owner);
    static bool IsRunning(CoroutineHandle handle);
    // Resumes every coroutine whose wait is over (the frame's coroutine phase).
    static void Tick();
    // Resumes the coroutines waiting for the end of the frame (after drawing).
    static void TickEndOfFrame();
    // Number of coroutines not yet ended.
    static int Count();
    // Ends every coroutine (shutdown, tests).
    static void Clear();
};

} // namespace engine
