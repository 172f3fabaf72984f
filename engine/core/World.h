// World: the engine-internal state behind the scene tree (roots, the update list, pending
// destroys) and the life-cycle rules that keep every behaviour's callbacks in order.
// Game code uses GameObject, Behaviour and Application instead.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A pointer plus its liveness record: tells whether the memory is still there.
template <class T>
struct Tracked {
    T* ptr = nullptr;
    std::shared_ptr<ObjectLife> life;
    Tracked() = default;
    explicit Tracked(T* p) : ptr(p), life(p ? p->Life() : nullptr) {}
    T* Get() const { return (life && life->exists) ? ptr : nullptr; }
};

struct World {
    std::vector<GameObject*> roots;
    // Every behaviour in creation order; holes (null) are squeezed out at the end of the frame.
    std::vector<Behaviour*> behaviours;
    std::vector<Tracked<Behaviour>> startQueue;
    std::vector<Tracked<Object>> pendingDestroy;
    struct Delayed {
        Tracked<Object> obj;
        float due;
    };
    std::vector<Delayed> delayedDestroy;
    bool flushing = false;

    static World& Get();

    // Brings one behaviour's Awake/OnEnable/OnDisable in line with its state.
    static void Sync(Behaviour* b);
    // The same for every behaviour of the subtree, depth-first, on a snapshot of the tree.
    static void SyncTree(GameObject* root);
    static std::vector<Tracked<GameObject>> Subtree(GameObject* root);

    static void MarkKept(GameObject* root);
    // While set, the object gets no life-cycle calls (a template or copy under construction).
    static void SetBuilding(GameObject* g, bool on) { g->building_ = on; }
    static void SetActiveFlag(GameObject* g, bool on) { g->activeSelf_ = on; }
    static void Register(Behaviour* b);
    static void Unregister(Behaviour* b);

    static void Destroy(Object* obj, float delay);
    static void DestroyImmediate(Object* obj);
    // Ends destroyed objects: OnDisable, OnDestroy, then frees them (end of frame).
    static void FlushDestroyed();
    // Destroys delayed objects whose time has come (scaled game time).
    static void TickDelayed(float now);
    // Destroys every root (kept ones too when `includeKept`) and frees them at once.
    static void DestroyAllRoots(bool includeKept);

    // Frame phases.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    // Calls `fn` on every behaviour that is active and enabled at the time of the call.
    static void Broadcast(const std::function<void(Behaviour*)>& fn, const char* what);

    // Runs one user callback; an exception is logged and the frame goes on.
    static void Call(Behaviour* b, const char* what, const std::function<void()>& fn);

private:
    static void MarkDead(GameObject* g);
    static void EndObject(GameObject* g);
    static void EndComponent(Component* c);
    static void Free(GameObject* g);
    static void Compact();
};

} // namespace engine
