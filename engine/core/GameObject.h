// GameObject: a named node of the scene tree with an active flag, a transform and components.
// Objects live until destroyed; a root (no parent) belongs to the scene and goes with it on a
// scene load unless marked DontDestroyOnLoad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class GameObject final : public Object {
public:
    // A new active object under `parent` (a root when null) with a plain transform.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a transform subclass (such as the UI's rect transform).
    static GameObject* Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent = nullptr);

    // First active object named `name` anywhere in the scene, roots first, depth-first; a
    // path "a/b/c" (or "/a/b/c") starts from the root named "a". Null when none.
    static GameObject* Find(std::string_view nameOrPath);
    // First root object named `name`, active or not.
    static GameObject* FindRoot(std::string_view name);
    // All root objects in order (a copy).
    static std::vector<GameObject*> GetRootObjects();
    // A copy of a live object and its subtree (see Template::Clone).
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string GetName() const override { return name; }

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    // Changing activity sends OnEnable/OnDisable (and a first Awake) to the subtree.
    void SetActive(bool value);
    bool IsDontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // Adds a component; runs its Awake/OnEnable now when this object is active in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_base_of_v<Transform, T>, "the transform comes with the object");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddComponent(std::unique_ptr<Component>(std::move(owned)));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }

    // Components of type T (a class or an interface), in component order, skipping destroyed ones.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // The same into a list the caller keeps, cleared first, so a caller that asks every frame
    // reuses the list's storage.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        CollectOwn(out);
    }
    // Self first, then children depth-first in child order; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectChildren(out, includeInactive);
        return out;
    }
    // Self first, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        auto all = GetComponentsInParent<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* g = this; g; g = g->Parent()) {
            if (includeInactive || g->activeInHierarchy()) g->CollectOwn(out);
        }
        return out;
    }
    // Every live component in order, the transform first (a copy).
    std::vector<Component*> GetAllComponents() const;
    // The same into a list the caller keeps, cleared first.
    void GetAllComponents(std::vector<Component*>& out) const;

    // Calls the method registered under `method` on every component of this object that has one
    // (TypeRegistry), in component order; returns how many were called. Refused calls (wrong
    // arguments) are logged.
    int SendMessage(std::string_view method, const std::vector<Value>& args = {});

private:
    friend struct World;
    friend class Transform;
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    const GameObject* Parent() const;

    template <class T>
    void CollectOwn(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    void CollectChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectOwn(out);
        for (Transform* child : transform_->children_) child->gameObject()->CollectChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    // Set while a template builds this object: no life-cycle calls until it is complete.
    bool building_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
