// Component: a piece of behaviour or data attached to a GameObject, which owns it.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The owning object's name.
    const std::string& name() const;
    std::string GetName() const override { return name(); }

    // Shorthands for the same calls on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend struct World;
    GameObject* gameObject_ = nullptr;
};

} // namespace engine
