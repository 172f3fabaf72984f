// EventModule: the client's module for the event bus. It saves nothing.
#pragma once

#include "game/BaseModule.h"

class EventModule : public KeptStateModule {
public:
    EventModule() = default;
};
