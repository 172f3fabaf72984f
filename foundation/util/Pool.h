// Pool: a general pool of objects placed in the world. Instances of a template are kept when
// despawned and handed out again on the next spawn. Pool<T> adds a single-instance handle.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

// Told by the pool when its object is handed out or taken back (when the pool sends messages).
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnPoolSpawn() = 0;
    virtual void OnPoolDespawn() = 0;
};

// What the pool makes new instances from: a name (for logs) and a factory that builds one object
// without a parent.
struct PoolTemplate {
    std::string name;
    std::function<engine::GameObject*()> create;
};
using PoolTemplatePtr = std::shared_ptr<PoolTemplate>;

// The live and the kept instances of one template.
struct PoolObjList {
    std::set<engine::GameObject*> Spawned;
    std::set<engine::GameObject*> Despawned;
};

class Pool : public engine::Behaviour {
public:
    bool _asParentWhenSpawn = true;
    bool _asParentAfterDespawn = true;
    bool _sendPoolMsg = false;

    void Awake() override { OnPoolCreate(); }

    engine::GameObject* Spawn(const PoolTemplatePtr& prefab, engine::Vector3 position, engine::Quaternion rotation);
    engine::GameObject* Spawn(const PoolTemplatePtr& prefab, engine::Vector3 position) {
        return Spawn(prefab, position, engine::Quaternion::identity());
    }
    engine::GameObject* Spawn(const PoolTemplatePtr& prefab) { return Spawn(prefab, engine::Vector3::zero()); }
    // Throws std::invalid_argument for a null instance; an unknown one is logged and destroyed.
    void Despawn(engine::GameObject* ins);
    // Throws std::invalid_argument for a template the pool has never spawned.
    void DespawnAll(const PoolTemplatePtr& prefab);
    // Forgets every instance; with destroy, destroys live and kept ones first.
    void Clean(bool destroy);

    // Read-only views for callers that check the pool's state.
    const PoolObjList* ListOf(const PoolTemplatePtr& prefab) const;

protected:
    // Creation hook: makes the two maps.
    virtual void OnPoolCreate();

    std::unique_ptr<std::map<PoolTemplatePtr, std::shared_ptr<PoolObjList>>> _templateToList;
    std::unique_ptr<std::map<engine::GameObject*, std::shared_ptr<PoolObjList>>> _insToList;

private:
    // Instances are held as raw pointers in the sets (their identity) next to handles that tell
    // whether they still exist.
    std::map<engine::GameObject*, engine::Ref<engine::GameObject>> alive_;
    bool Exists(engine::GameObject* object) const;
    static void SendMessage(engine::GameObject* object, bool spawn);
};

template <class T>
class PoolT : public Pool {
public:
    static inline T* Ins = nullptr;
    void OnDestroy() override { OnPoolDestroy(); }

protected:
    void OnPoolCreate() override {
        Ins = static_cast<T*>(this);
        Pool::OnPoolCreate();
    }
    // Clears Ins whichever pool of the kind goes.
    virtual void OnPoolDestroy() { Ins = nullptr; }
};
