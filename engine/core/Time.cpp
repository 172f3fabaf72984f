/*
 * Keeps one process-wide clock that moves only when BeginFrame is called; the getters read the
 * values stored by that call, so they agree throughout a frame. Changes to the time scale
 * therefore reach deltaTime with the next BeginFrame. Both totals accumulate as doubles and are
 * narrowed to float on reading, which keeps small frame deltas from being lost in a long run.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

struct Clock {
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int frameCount = 0;
    std::function<double()> realtime;
};

Clock& State() {
    static Clock clock;
    return clock;
}

} // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::timeScale() { return State().timeScale; }
int Time::frameCount() { return State().frameCount; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time scale must be a finite number >= 0");
        return;
    }
    State().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0) {
        Log::Error("Fixed time step must be > 0");
        return;
    }
    State().fixedDeltaTime = step;
}

float Time::realtimeSinceStartup() {
    auto& s = State();
    return s.realtime ? static_cast<float>(s.realtime()) : static_cast<float>(s.unscaledTime);
}

void Time::BeginFrame(float unscaledDelta) {
    auto& s = State();
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    s.frameCount += 1;
    s.unscaledDeltaTime = unscaledDelta;
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
}

void Time::SetRealtimeClock(std::function<double()> clock) { State().realtime = std::move(clock); }

void Time::Reset() {
    // The real clock outlives the reset, so it is taken out before the state is overwritten.
    auto realtime = std::move(State().realtime);
    State() = Clock{};
    State().realtime = std::move(realtime);
}

} // namespace engine
