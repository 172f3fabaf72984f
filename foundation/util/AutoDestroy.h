// AutoDestroy: removes its object after a delay, in game time or in real time.
#pragma once

#include "engine/core/Behaviour.h"

class AutoDestroy : public engine::Behaviour {
public:
    float delay = 5.0f;
    bool ignoreTimeScale = false;

    void Start() override;

private:
    engine::Coroutine Run();
};
