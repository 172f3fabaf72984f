// LuckyTurnModule: the client's module for the lucky wheel.
// Until its rules are in, it keeps its member "ModLuckyTurn" of the save document as read.
#pragma once

#include "game/BaseModule.h"

class LuckyTurnModule : public KeptStateModule {
public:
    LuckyTurnModule() : KeptStateModule("ModLuckyTurn") {}
};
