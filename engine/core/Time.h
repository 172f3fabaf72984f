// Time: the frame clock. Scaled values (deltaTime, time) follow timeScale and stand still at 0;
// unscaled ones follow the frame deltas as given to the loop.
#pragma once

#include <functional>

namespace engine {

class Time {
public:
    // Scaled duration of the current frame, seconds.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled game time since start, as of the current frame.
    static float time();
    static float unscaledTime();
    static float timeScale();
    // Negative and non-finite scales are refused (logged).
    static void SetTimeScale(float scale);
    // Frames begun since start; 1 during the first frame.
    static int frameCount();
    // Real seconds since start. Follows unscaledTime unless a real clock was set (the desktop
    // loop sets one), so tests that step frames stay deterministic.
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);

    // ---- frame loop side ----
    // Starts a frame that lasted `unscaledDelta` seconds.
    static void BeginFrame(float unscaledDelta);
    // Real clock for realtimeSinceStartup (seconds); null to follow the frames.
    static void SetRealtimeClock(std::function<double()> clock);
    // Back to frame 0, scale 1 (tests, restart).
    static void Reset();
};

} // namespace engine
