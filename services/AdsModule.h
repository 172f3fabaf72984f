// AdsModule: the client's module for advertisements. Saves nothing (its key is the empty text).
#pragma once

#include "game/BaseModule.h"

class AdsModule : public KeptStateModule {
public:
    AdsModule() = default;
};
