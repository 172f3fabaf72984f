// AnalytcsModule: the client's module for statistics. The client ends the statistics session on
// pause and starts it again on resume.
#pragma once

#include "game/BaseModule.h"

class AnalytcsModule : public KeptStateModule {
public:
    AnalytcsModule() = default;

    void OnStart() { SessionRunning = true; }
    void OnEnd() { SessionRunning = false; }

    bool SessionRunning = false;
};
