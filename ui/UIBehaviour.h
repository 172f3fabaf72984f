// UIBehaviour: the base of screen components, hearing both the pool's and the stack's callbacks
// (all empty here). SingleUiBehaviour<T>: a screen whose last shown, not yet closed instance is
// T::Ins.
#pragma once

#include "engine/core/Behaviour.h"
#include "ui/IUIBehaviours.h"

namespace VornUI {

class UIBehaviour : public engine::Behaviour, public IUIPoolBehaviour, public IUIStackBehaviour {
public:
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIClose() override {}
    void OnUIShow(const UIArgs& args) override { (void)args; }
    void OnUIResume(bool fromCover) override { (void)fromCover; }
    void OnUIPause(bool cover) override { (void)cover; }
};

template <class T>
class SingleUiBehaviour : public UIBehaviour {
public:
    static inline T* Ins = nullptr;

    void OnUIShow(const UIArgs& args) override {
        Ins = static_cast<T*>(this);
        UIBehaviour::OnUIShow(args);
    }
    void OnUIClose() override {
        UIBehaviour::OnUIClose();
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
    }
    // A screen destroyed without being closed (its scene unloaded) must not stay reachable.
    void OnDestroy() override {
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
        UIBehaviour::OnDestroy();
    }
};

} // namespace VornUI
