// AnalytcsModule: the client's module for statistics. The statistics session ends when the game is
// paused and starts again when it resumes.
#pragma once

#include "game/BaseModule.h"
#include "game/ports/Stats.h"

class AnalytcsModule : public KeptStateModule, public ports::Stats {
public:
    AnalytcsModule() = default;

    void OnStart() { SessionRunning = true; }
    void OnEnd() { SessionRunning = false; }

    void Event(const std::string& id, const std::string& label, const Params& params) override;
    void SetValid() override;

    void OnApplicationPause(bool paused) override { paused ? OnEnd() : OnStart(); }

    bool SessionRunning = false;
};
