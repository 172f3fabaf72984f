// The callbacks a screen's root components receive from the screen stack and its pool.
#pragma once

#include "ui/UIArgs.h"

namespace VornUI {

// Stack callbacks: shown with the caller's arguments, closed, paused under an overlay (cover
// false) or a covering screen (cover true), and resumed when that goes.
class IUIStackBehaviour {
public:
    virtual ~IUIStackBehaviour() = default;
    virtual void OnUIShow(const UIArgs& args) = 0;
    virtual void OnUIClose() = 0;
    virtual void OnUIPause(bool cover) = 0;
    virtual void OnUIResume(bool fromCover) = 0;
};

// Pool callbacks: taken from the pool (new or reused) and handed back to it.
class IUIPoolBehaviour {
public:
    virtual ~IUIPoolBehaviour() = default;
    virtual void OnUISpawned() = 0;
    virtual void OnUIDespawn() = 0;
};

} // namespace VornUI
