// GameModule: the client's module for the economy.
// Until its rules are in, it keeps its member "ModGame" of the save document as read.
#pragma once

#include "game/BaseModule.h"

class GameModule : public KeptStateModule {
public:
    GameModule() : KeptStateModule("ModGame") {}
};
