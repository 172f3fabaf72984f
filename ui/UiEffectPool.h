// UiEffectObjectPool and UiEffectListPool: lend scratch objects (the vertex lists of the colour
// effects) so that rebuilding a mesh allocates nothing once the pool holds one. Main thread only.
#pragma once

#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <vector>

namespace UiEffect {

template <class T>
class UiEffectObjectPool {
public:
    using Action = std::function<void(T&)>;

    UiEffectObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    UiEffectObjectPool(const UiEffectObjectPool&) = delete;
    UiEffectObjectPool& operator=(const UiEffectObjectPool&) = delete;

    // Elements ever created.
    int countAll = 0;
    int countActive() const { return countAll - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

    // An idle element, or a new one when none is idle. The pool keeps ownership: hand it back
    // with Release.
    T* Get() {
        T* element = nullptr;
        if (m_Stack.empty()) {
            owned_.push_back(std::make_unique<T>());
            element = owned_.back().get();
            ++countAll;
            // Room for every element on the stack, so a release never grows it.
            m_Stack.reserve(owned_.size());
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    void Release(T* element) {
        if (!m_Stack.empty() && m_Stack.back() == element) {
            engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(element);
    }

private:
    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    std::vector<std::unique_ptr<T>> owned_;
};

// Lists of T, cleared on release (their storage stays, which is the point).
template <class T>
class UiEffectListPool {
public:
    static std::vector<T>* Get() { return s_ListPool.Get(); }
    static void Release(std::vector<T>* list) { s_ListPool.Release(list); }
    static const UiEffectObjectPool<std::vector<T>>& Pool() { return s_ListPool; }

private:
    static inline UiEffectObjectPool<std::vector<T>> s_ListPool{{}, [](std::vector<T>& l) { l.clear(); }};
};

} // namespace UiEffect
