// UIMod: a screen stack that opens templates by resource path (language folder first), and
// UIMod<T>, the game's stacks reachable as T::Ins (the menu stack and the toast stack).
// The plain stack is UIMod<> (UIMod<void>); a game stack derives from UIMod<ItsOwnType>.
#pragma once

#include "ui/UIStack.h"

#include <string>
#include <vector>

namespace VornUI {

template <class T = void>
class UIMod;

template <>
class UIMod<void> : public UIStack {
public:
    // The template at a resource path, the current language's copy first; null (logged) when
    // neither exists.
    static std::shared_ptr<engine::Template> GetTemplate(const std::string& name);

    // The UIStack operations with templates given by path. A path that gives no template logs an
    // error, opens nothing and returns null.
    virtual UIGroupPtr Overlay(const std::vector<std::string>& names, const UIArgs& args = {});
    virtual UIGroupPtr Cover(const std::vector<std::string>& names, bool destroyBefore = false,
                             const UIArgs& args = {});
    // An instance of the template from the pool; the caller despawns it itself. Null (logged)
    // when the path gives no template.
    virtual engine::GameObject* Spawn(const std::string& name);

    using UIPool::Spawn;
    using UIStack::Cover;
    using UIStack::Overlay;

private:
    static bool LoadAll(const std::vector<std::string>& names, std::vector<std::shared_ptr<engine::Template>>& out,
                        const char* what);
};

// A stack of its own type; Ins is set when it is created and cleared when that same stack goes.
template <class T>
class UIMod : public UIMod<void> {
public:
    static inline T* Ins = nullptr;

    void OnDestroy() override {
        // Only the registered stack clears it: a second stack going away must not leave the
        // live one unreachable.
        if (Ins == static_cast<T*>(this)) Ins = nullptr;
        UIMod<void>::OnDestroy();
    }

protected:
    void OnUIPoolCreate() override {
        UIMod<void>::OnUIPoolCreate();
        Ins = static_cast<T*>(this);
    }
};

} // namespace VornUI
