// Ref<T>: a weak handle to a game object, a component or an interface on a component.
// It reads as null from the moment its object is destroyed, so it can never dangle.
#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { Reset(ptr); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.RawUnchecked()), life_(other.LifeUnchecked()) {}

    Ref& operator=(T* ptr) {
        Reset(ptr);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    void Reset(T* ptr) {
        ptr_ = ptr;
        life_.reset();
        if (!ptr) return;
        const Object* obj = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            obj = static_cast<const Object*>(ptr);
        } else {
            obj = dynamic_cast<const Object*>(ptr);
        }
        if (obj) {
            life_ = obj->Life();
        } else {
            ptr_ = nullptr; // not a scene object: nothing could tell us when it goes away
        }
    }

    // The object, or null once it has been destroyed.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // True when the handle once pointed at something that has since been destroyed.
    bool IsDestroyed() const { return life_ && !life_->alive; }

    // Identity comparisons: two handles to the same object are equal even after it died.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return ptr_ == o.RawUnchecked() && life_ == o.LifeUnchecked();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    T* RawUnchecked() const { return ptr_; }
    const std::shared_ptr<ObjectLife>& LifeUnchecked() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

} // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const { return std::hash<const void*>()(r.RawUnchecked()); }
};
