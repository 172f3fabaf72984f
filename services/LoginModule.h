// LoginModule: the client's module for the player's account; keeps the current login data.
#pragma once

#include "game/BaseModule.h"

class LoginModule : public KeptStateModule {
public:
    LoginModule() = default;

    // The current login data, or null.
    JObjectPtr LoginData;
};
