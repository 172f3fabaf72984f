/*
 * Runs the frame loop over one static state that all calls share. Step carries out the phases of a
 * single frame in a fixed order, and Run repeats it, either back to back or paced against a steady
 * clock. Quit inside a frame only raises a flag, which Step acts on once the frame is over. Hooks
 * sit in one list under tokens and are run from copies, so a hook may add or remove hooks while a
 * pass is under way.
 */
#include "engine/core/Application.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

namespace engine {
namespace {

enum class HookKind { Frame, Quit, Pause };

// One registered hook. Pause entries fill pauseHook and the other kinds fill hook; the unused one
// stays empty.
struct HookEntry {
    std::uint64_t token;
    HookKind kind;
    Application::Hook hook;
    Application::PauseHook pauseHook;
};

struct AppState {
    ApplicationOptions options;
    Application::Hook input;
    Application::Hook render;
    std::vector<HookEntry> hooks;
    std::uint64_t nextToken = 1;
    bool inFrame = false;
    bool paused = false;
    bool quitRequested = false;
    // Set once the quit handlers have been called, since both Step and the end of Run lead to
    // DeliverQuit.
    bool quitDelivered = false;
    int exitStatus = 0;
    float fixedAccumulator = 0;
};

AppState& State() {
    static AppState s;
    return s;
}

// Logs what a hook throws and carries on. An exception that got out of a hook would skip the rest
// of Step and leave inFrame set, and each later Step would then be refused. An empty hook is
// skipped.
void RunGuarded(const char* what, const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + " threw");
    }
}

// Returns copies, because a hook that adds or removes another changes the list and would
// invalidate iterators into it.
std::vector<HookEntry> HooksOf(HookKind kind) {
    std::vector<HookEntry> out;
    for (auto& h : State().hooks) {
        if (h.kind == kind) out.push_back(h);
    }
    return out;
}

// Asked just before each hook of a copied list runs, so a hook removed by an earlier one in the
// same pass is not called.
bool HookStillThere(std::uint64_t token) {
    auto& hooks = State().hooks;
    return std::any_of(hooks.begin(), hooks.end(), [token](const HookEntry& h) { return h.token == token; });
}

void DeliverQuit() {
    auto& s = State();
    if (s.quitDelivered) return;
    // Set before the handlers run, so a handler that calls Quit again returns at the test above
    // and does not start a second round.
    s.quitDelivered = true;
    World::Broadcast([](Behaviour* b) { b->OnApplicationQuit(); }, "OnApplicationQuit");
    for (auto& h : HooksOf(HookKind::Quit)) {
        if (HookStillThere(h.token)) RunGuarded("Quit hook", h.hook);
    }
    // Comes last, so preferences changed by the quit handlers are saved too.
    RunGuarded("Saving preferences", [] { PlayerPrefs::Save(); });
}

std::uint64_t AddHook(HookKind kind, Application::Hook hook, Application::PauseHook pauseHook) {
    auto& s = State();
    // Tokens count up from 1 and Shutdown does not reset them, so an old token cannot remove a
    // newer hook.
    std::uint64_t token = s.nextToken++;
    s.hooks.push_back({token, kind, std::move(hook), std::move(pauseHook)});
    return token;
}

} // namespace

// Writes each option as it is read, so a failure leaves the earlier ones changed: "--frames 10
// --other" returns false with frames already at 10. Reading starts at 1 because argv[0] is the
// program.
bool Application::ParseCommandLine(int argc, const char* const* argv, ApplicationOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = arg + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an argument.
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The end test refuses trailing text such as "12x"; an empty or too large number is
            // reported through ec.
            if (ec != std::errc() || end != v.data() + v.size() || n < 0) {
                error = "--frames wants a whole number >= 0, got " + v;
                return false;
            }
            options.frames = n;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
            options.dataDir = v;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            options.startScene = v;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    return true;
}

void Application::Init(const ApplicationOptions& options) {
    State().options = options;
    // Run divides by this rate, so 0 or less is replaced.
    if (State().options.targetFrameRate <= 0) State().options.targetFrameRate = 60.0f;
}

const ApplicationOptions& Application::Options() { return State().options; }

void Application::SetTargetFrameRate(float fps) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(fps > 0) || !std::isfinite(fps)) {
        Log::Error("Target frame rate must be a number > 0");
        return;
    }
    State().options.targetFrameRate = fps;
}

float Application::TargetFrameRate() { return State().options.targetFrameRate; }

bool Application::InFrame() { return State().inFrame; }

void Application::Step(float dt) {
    auto& s = State();
    if (s.inFrame) {
        Log::Error("Application::Step called from inside a frame");
        return;
    }
    s.inFrame = true;
    Time::BeginFrame(dt);

    RunGuarded("Input", s.input);
    MainThreadQueue::Drain();
    WebRequest::PollAll();

    // Fixed steps catch up with scaled time, a few at most so a long frame can't snowball.
    s.fixedAccumulator += Time::deltaTime();
    // What is left over carries into the next frame: with a fixed step of 0.02, a delta of 0.05
    // runs two steps and keeps 0.01.
    for (int i = 0; i < 5 && s.fixedAccumulator >= Time::fixedDeltaTime(); ++i) {
        s.fixedAccumulator -= Time::fixedDeltaTime();
        World::RunFixedUpdate();
    }
    // Still more than a step after five rounds means the frame was too long to catch up with, and
    // the rest is dropped. With a step of 0.02, a delta of 0.25 runs five steps and discards the
    // remaining 0.15.
    if (s.fixedAccumulator > Time::fixedDeltaTime()) s.fixedAccumulator = 0;

    World::RunStarts();
    World::RunUpdate();
    CoroutineScheduler::Tick();
    for (auto& h : HooksOf(HookKind::Frame)) {
        if (HookStillThere(h.token)) RunGuarded("Frame hook", h.hook);
    }
    World::RunLateUpdate();

    // Scene changes and deferred destroys wait until the update passes are over, and come before
    // rendering so that the picture shows their result.
    SceneManager::ProcessPendingLoad();
    World::TickDelayed(Time::time());
    World::FlushDestroyed();

    RunGuarded("Render", s.render);
    CoroutineScheduler::TickEndOfFrame();
    // Cleared before the quit is delivered, so quit handlers run outside the frame.
    s.inFrame = false;

    if (s.quitRequested) DeliverQuit();
}

int Application::Run() {
    auto& s = State();
    float rate = s.options.targetFrameRate;
    // Worked out once, so a later SetTargetFrameRate changes the pacing of the real-time loop but
    // not the headless delta.
    float fixedDt = 1.0f / rate;
    long done = 0;
    // A negative budget means no limit; 0 runs no frame at all, yet the quit below is still
    // delivered.
    auto more = [&] { return !s.quitRequested && (s.options.frames < 0 || done < s.options.frames); };
    if (s.options.headless) {
        while (more()) {
            Step(fixedDt);
            ++done;
        }
    } else {
        using clock = std::chrono::steady_clock;
        auto start = clock::now();
        Time::SetRealtimeClock([start] { return std::chrono::duration<double>(clock::now() - start).count(); });
        auto lengthOf = [](float fps) {
            return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        };
        auto last = clock::now();
        auto next = last;
        bool first = true;
        while (more()) {
            auto now = clock::now();
            // The first frame has no earlier one to measure from and takes the nominal length,
            // 1/60 s at a rate of 60.
            float dt = first ? fixedDt : std::chrono::duration<float>(now - last).count();
            first = false;
            last = now;
            // A stall (debugger, dragged window) must not turn into one giant step.
            Step(std::min(dt, 0.25f));
            ++done;
            auto frameLength = lengthOf(s.options.targetFrameRate);
            // The deadline moves on from the previous deadline and not from the current time, so
            // small oversleeps do not add up: a frame that ends a little late is followed by a
            // shorter sleep. The rate is read again each round to pick up changes.
            next += frameLength;
            auto after = clock::now();
            if (next > after) {
                std::this_thread::sleep_until(next);
            } else if (after - next > frameLength * 4) {
                // More than four frames behind, about 67 ms at 60 frames per second, the schedule
                // starts afresh from now. Otherwise the loop would run a burst of frames without
                // sleeping until it caught up.
                next = after;
            }
        }
        Time::SetRealtimeClock(nullptr);
    }
    // Needed when the frame budget ran out, so that handlers still hear the quit and preferences
    // are saved. After a quit that Step already delivered it changes nothing.
    Quit();
    return s.exitStatus;
}

void Application::SetPaused(bool paused) {
    auto& s = State();
    if (s.paused == paused) return;
    // Stored before anyone is told, so handlers that ask IsPaused see the new state.
    s.paused = paused;
    World::Broadcast([paused](Behaviour* b) { b->OnApplicationPause(paused); }, "OnApplicationPause");
    for (auto& h : HooksOf(HookKind::Pause)) {
        if (HookStillThere(h.token) && h.pauseHook) {
            RunGuarded("Pause hook", [&] { h.pauseHook(paused); });
        }
    }
    if (paused) RunGuarded("Saving preferences", [] { PlayerPrefs::Save(); });
}

bool Application::IsPaused() { return State().paused; }

void Application::Quit() {
    auto& s = State();
    s.quitRequested = true;
    // Inside a frame the delivery is left to the end of Step, so behaviours are not told to quit
    // halfway through their updates.
    if (!s.inFrame) DeliverQuit();
}

void Application::Quit(int exitStatus) {
    State().exitStatus = exitStatus;
    Quit();
}

bool Application::IsQuitting() { return State().quitRequested; }

void Application::SetInputHook(Hook hook) { State().input = std::move(hook); }
void Application::SetRenderHook(Hook hook) { State().render = std::move(hook); }
std::uint64_t Application::AddFrameHook(Hook hook) { return AddHook(HookKind::Frame, std::move(hook), {}); }
std::uint64_t Application::AddQuitHook(Hook hook) { return AddHook(HookKind::Quit, std::move(hook), {}); }
std::uint64_t Application::AddPauseHook(PauseHook hook) { return AddHook(HookKind::Pause, {}, std::move(hook)); }

// Takes effect at once, even from within a hook, and an unknown token removes nothing.
void Application::RemoveHook(std::uint64_t token) {
    auto& hooks = State().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [token](const HookEntry& h) { return h.token == token; }),
                hooks.end());
}

void Application::Shutdown() {
    // OnDestroy handlers may make new objects; a few rounds catch those.
    for (int round = 0; round < 4 && !World::Get().roots.empty(); ++round) World::DestroyAllRoots(true);
    if (!World::Get().roots.empty()) Log::Warning("Shutdown: objects keep being made while others are destroyed");
    CoroutineScheduler::Clear();
    SceneManager::Reset();
    // Hooks stay: the systems that added them remove them by token.
    auto& s = State();
    s.paused = false;
    s.quitRequested = false;
    s.quitDelivered = false;
    s.exitStatus = 0;
    s.fixedAccumulator = 0;
    // The options go back to their defaults, so a following run has to call Init again to get its
    // own.
    s.options = ApplicationOptions{};
    Time::Reset();
}

} // namespace engine
