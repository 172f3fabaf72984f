// LevelModule: the client's module for the level rules.
// Until its rules are in, it keeps its member "ModLevel" of the save document as read.
#pragma once

#include "game/BaseModule.h"

class LevelModule : public KeptStateModule {
public:
    LevelModule() : KeptStateModule("ModLevel") {}
};
