// DailySignModule: the client's module for daily sign-in.
// Until its rules are in, it keeps its member "ModDailySign" of the save document as read.
#pragma once

#include "game/BaseModule.h"

class DailySignModule : public KeptStateModule {
public:
    DailySignModule() : KeptStateModule("ModDailySign") {}

    // Whether today's reward waits to be collected; never, until the rules are in.
    bool IsCanSign() const;
};
