// Singleton<T>: one component of a kind reachable from anywhere as T::Ins. Ins is set when the
// component is created and cleared when that same component goes; it never creates one.
#pragma once

#include "engine/core/Behaviour.h"

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The registered instance, or null.
    static inline T* Ins = nullptr;

    // A later component replaces an earlier one without notice.
    void Awake() override { OnSingletonCreate(); }
    void OnDestroy() override { OnSingletonDestroy(); }

protected:
    // Creation hook: registers this component. A deriving class may register differently.
    virtual void OnSingletonCreate() { Ins = static_cast<T*>(this); }
    // Destruction hook: clears Ins only when it is this component, so destroying an older,
    // replaced one leaves the newer registration alone.
    virtual void OnSingletonDestroy() {
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
    }
};
