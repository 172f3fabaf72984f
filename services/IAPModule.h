// IAPModule: the client's module for in-app purchases.
#pragma once

#include "game/BaseModule.h"

class IAPModule : public KeptStateModule {
public:
    IAPModule() = default;
};
