// Application: the frame loop. One frame runs, in order: input, queued main-thread work, fixed
// steps, Start/Update, coroutines, per-frame hooks (tweens), LateUpdate, pending scene load,
// deferred destroys, render, coroutines waiting for the end of the frame.
// Tests drive it with Step(dt); the desktop program with Run().
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct ApplicationOptions {
    // No window, no sleeping: frames run back to back with a fixed delta.
    bool headless = false;
    // Frames to run before Run() returns; negative: until Quit().
    long frames = -1;
    // Frame rate of the real-time loop, and the delta of headless frames.
    float targetFrameRate = 60.0f;
    // Where player data goes; empty: the default persistent folder.
    std::string dataDir;
    // Scene loaded by Run's callers at start.
    std::string startScene = "Menu";
};

class Application {
public:
    using Hook = std::function<void()>;
    using PauseHook = std::function<void(bool paused)>;

    // Reads --frames N, --data-dir DIR, --headless and --scene NAME. Unknown or malformed
    // arguments give false with `error` saying which.
    static bool ParseCommandLine(int argc, const char* const* argv, ApplicationOptions& options, std::string& error);
    static void Init(const ApplicationOptions& options);
    static const ApplicationOptions& Options();
    // Frames per second the real-time loop aims at from its next frame on; <= 0 or not finite is
    // refused (logged). Headless runs keep their fixed delta.
    static void SetTargetFrameRate(float fps);
    static float TargetFrameRate();

    // Runs one frame lasting `dt` unscaled seconds.
    static void Step(float dt);
    // Runs frames until Quit() or the frame budget of the options is spent; returns the exit
    // status given to Quit (0 unless one was).
    static int Run();
    // True while Step is running a frame.
    static bool InFrame();

    // Pause and resume: every active and enabled behaviour hears OnApplicationPause, then the
    // pause hooks run (preferences are saved on pause). Repeating the same state does nothing.
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Asks the loop to stop after the current frame. OnApplicationQuit reaches every active and
    // enabled behaviour, then the quit hooks run, once.
    static void Quit();
    // The same, ending the program with this exit status (a start-up that cannot go on).
    static void Quit(int exitStatus);
    static bool IsQuitting();

    // The input is read first thing in a frame; the renderer draws last.
    static void SetInputHook(Hook hook);
    static void SetRenderHook(Hook hook);
    // Per-frame work between the coroutines and LateUpdate (tweens). Returns a token.
    static std::uint64_t AddFrameHook(Hook hook);
    static std::uint64_t AddQuitHook(Hook hook);
    static std::uint64_t AddPauseHook(PauseHook hook);
    static void RemoveHook(std::uint64_t token);

    // Destroys every object (kept ones too), ends all coroutines, resets the clock and the
    // pause/quit state; hooks stay. For the end of the program and between tests.
    static void Shutdown();
};

} // namespace engine
