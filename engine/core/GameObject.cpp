/*
 * Builds scene objects, holds their components and finds objects by name or path. Create enters a
 * new object in World's root list before attaching it to a parent; the searches walk that list and
 * the transforms below it. Activity is one flag per object, and SetActive and AddComponent leave
 * the life-cycle work that follows to World. Dead objects and components can still be listed, so
 * walks over the roots and the component lists test IsAlive.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

// A null `t` gets a plain Transform. The raw pointer is taken before ownership moves into the
// list, where the transform is the first entry.
GameObject::GameObject(std::string n, std::unique_ptr<Transform> t) : name(std::move(n)) {
    if (!t) t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

// Popping one by one fixes the order, which vector's own destructor does not promise.
GameObject::~GameObject() {
    // Components go in reverse order, the transform last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) { return Create(std::move(name), nullptr, parent); }

GameObject* GameObject::Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    auto* g = new GameObject(std::move(name), std::move(transform));
    World::Get().roots.push_back(g);
    if (parent) g->transform_->SetParent(parent, false);
    return g;
}

const GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

// One inactive ancestor is enough for false, even while this object's own flag stays true.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->Parent()) {
        if (!g->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Written before the sync, because SyncTree is handed the object and not the new value.
    activeSelf_ = value;
    World::SyncTree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        // The rejected transform is freed on return, and the caller gets the existing one.
        Log::Error("An object has exactly one transform: " + name);
        return transform_;
    }
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (!IsAlive()) {
        // Goes with its object; it never lives.
        Log::Warning("Component added to a destroyed object: " + name);
        c->MarkDead();
        return c;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        World::Register(b);
        World::Sync(b);
    }
    return c;
}

std::vector<Component*> GameObject::GetAllComponents() const {
    std::vector<Component*> out;
    GetAllComponents(out);
    return out;
}

void GameObject::GetAllComponents(std::vector<Component*>& out) const {
    out.clear();
    for (auto& c : components_) {
        if (c->IsAlive()) out.push_back(c.get());
    }
}

GameObject* GameObject::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    return Template::Clone(original, parent, worldPositionStays);
}

int GameObject::SendMessage(std::string_view method, const std::vector<Value>& args) {
    int called = 0;
    // Works on a copy because a called method may add components; IsAlive is asked again because
    // it may also destroy a later one.
    for (Component* c : GetAllComponents()) {
        if (!c->IsAlive() || !TypeRegistry::HasMethod(c, method)) continue;
        std::string error;
        if (TypeRegistry::Invoke(c, method, args, nullptr, &error)) {
            ++called;
        } else {
            Log::Error("SendMessage to " + name + ": " + error);
        }
    }
    return called;
}

namespace {
// Tests the parent before its children. An inactive object ends the search of its whole branch.
GameObject* FindActive(GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name == name) return g;
    for (Transform* child : g->transform()->Children()) {
        if (GameObject* found = FindActive(child->gameObject(), name)) return found;
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // A leading "/" only says the path starts at a root.
    while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // For "/a/b/c" the leading slash is gone by now: "a" picks the root, and its transform
        // looks up "b/c".
        GameObject* root = FindRoot(nameOrPath.substr(0, slash));
        if (!root) return nullptr;
        Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
        // One check covers the whole path, since activeInHierarchy climbs through the ancestors.
        return (t && t->gameObject()->activeInHierarchy()) ? t->gameObject() : nullptr;
    }
    for (GameObject* root : World::Get().roots) {
        if (!root->IsAlive()) continue;
        if (GameObject* found = FindActive(root, nameOrPath)) {
            if (found->IsAlive()) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindRoot(std::string_view name) {
    for (GameObject* root : World::Get().roots) {
        if (root->IsAlive() && root->name == name) return root;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::GetRootObjects() {
    std::vector<GameObject*> out;
    for (GameObject* root : World::Get().roots) {
        if (root->IsAlive()) out.push_back(root);
    }
    return out;
}

} // namespace engine
