/*
 * Runs the life cycle of behaviours and game objects: waking, enabling, starting, frame passes and
 * destruction in two stages. Sync compares a behaviour's present state with the callbacks it has
 * already had and sends what is missing. Destroy marks things dead and queues them; a flush later
 * sends the last callbacks and frees the memory. The lists behind this sit in the one World that
 * Get() returns. Callbacks may create, switch or destroy things, so many loops here collect
 * Tracked handles first and check each one again before use.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

// Exceptions end here, so one throwing callback doesn't stop the loop that made the call. A null
// behaviour is logged as "?".
void World::Call(Behaviour* b, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + " of " + (b ? b->GetName() : std::string("?")) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + " of " + (b ? b->GetName() : std::string("?")) + " threw");
    }
}

void World::Sync(Behaviour* b) {
    GameObject* g = b->gameObject();
    // Nothing is sent while building_ is set, so a later Sync has to deliver Awake and OnEnable.
    if (!g || g->building_) return;
    bool active = g->activeInHierarchy();
    if (!b->awoken_ && b->IsAlive() && active) {
        // Set before the call, so a Sync reached from inside Awake can't wake it twice.
        b->awoken_ = true;
        Call(b, "Awake", [b] { b->Awake(); });
        // Awake may have switched things around; read the state again.
        active = g->activeInHierarchy();
    }
    // A dead behaviour is never wanted, which is how destruction leads to OnDisable through the
    // same branch as switching off.
    bool want = b->awoken_ && b->IsAlive() && b->enabled_ && active;
    if (want && !b->enableCalled_) {
        b->enableCalled_ = true;
        // Switching on, off and on again before RunStarts leaves one queue entry, because
        // startQueued_ stays set.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            Get().startQueue.emplace_back(b);
        }
        Call(b, "OnEnable", [b] { b->OnEnable(); });
    } else if (!want && b->enableCalled_) {
        b->enableCalled_ = false;
        CoroutineScheduler::StopAll(b);
        Call(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

// Lists parents before their children, in sibling order. Children are pushed in reverse because
// the stack pops the last one first: for A and B it holds B, A, so the result is root, A,
// everything under A, then B.
std::vector<Tracked<GameObject>> World::Subtree(GameObject* root) {
    std::vector<Tracked<GameObject>> out;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.emplace_back(g);
        auto& kids = g->transform()->children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

void World::SyncTree(GameObject* root) {
    std::vector<Tracked<Behaviour>> list;
    for (auto& t : Subtree(root)) {
        for (auto& c : t.ptr->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
        }
    }
    for (auto& t : list) {
        if (Behaviour* b = t.Get()) Sync(b);
    }
}

// DestroyAllRoots reads this flag on roots only, so marking a child doesn't protect it there.
void World::MarkKept(GameObject* root) { root->dontDestroyOnLoad_ = true; }

void World::Register(Behaviour* b) {
    auto& w = Get();
    b->listIndex_ = w.behaviours.size();
    w.behaviours.push_back(b);
}

void World::Unregister(Behaviour* b) {
    auto& w = Get();
    // The slot is blanked, not erased, so the other behaviours' listIndex_ values and any pass
    // walking the list by index stay valid. Compact closes the gaps.
    if (b->listIndex_ < w.behaviours.size() && w.behaviours[b->listIndex_] == b) w.behaviours[b->listIndex_] = nullptr;
    b->listIndex_ = static_cast<std::size_t>(-1);
}

// Slides live entries down in order and rewrites their index: A, null, B becomes A, B, and B's
// listIndex_ goes from 2 to 1.
void World::Compact() {
    auto& list = Get().behaviours;
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->listIndex_ = out;
        list[out++] = list[i];
    }
    list.resize(out);
    auto& starts = Get().startQueue;
    starts.erase(std::remove_if(starts.begin(), starts.end(), [](const Tracked<Behaviour>& t) { return !t.Get(); }),
                 starts.end());
}

// Marks the whole subtree dead at once but frees nothing; the memory stays until EndObject.
void World::MarkDead(GameObject* g) {
    for (auto& t : Subtree(g)) {
        GameObject* o = t.ptr;
        o->MarkDead();
        for (auto& c : o->components_) {
            c->MarkDead();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) CoroutineScheduler::StopAll(b);
        }
    }
}

void World::Destroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    auto& w = Get();
    if (delay > 0) {
        // The object stays alive while it waits. With the time at 10 and a delay of 2 it is due at
        // 12, when TickDelayed calls Destroy again with no delay.
        w.delayedDestroy.push_back({Tracked<Object>(obj), Time::time() + delay});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        MarkDead(g);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // Subtree and EndObject reach the hierarchy through transform(), so it has to last as long
        // as its object.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a transform on its own is not allowed; destroy its object instead: " + c->GetName());
            return;
        }
        c->MarkDead();
        if (auto* b = dynamic_cast<Behaviour*>(c)) CoroutineScheduler::StopAll(b);
    } else {
        // Other kinds of Object are never queued, which lets the flush cast whatever isn't a
        // GameObject straight to Component.
        return;
    }
    w.pendingDestroy.emplace_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || !obj->Life()->exists) return;
    if (obj->IsAlive()) Destroy(obj, 0);
    if (Get().flushing) return; // the running flush will reach it
    // Flush only this object: others destroyed this frame still wait for the end of the frame.
    auto& pending = Get().pendingDestroy;
    auto it = std::find_if(pending.begin(), pending.end(), [obj](const Tracked<Object>& t) { return t.ptr == obj; });
    // Destroy may have refused the object, as it does for a Transform, and then there is nothing
    // to finish.
    if (it == pending.end()) return;
    pending.erase(it);
    // While this is set, destruction requested by the callbacks is only queued and waits for a
    // later FlushDestroyed.
    Get().flushing = true;
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        EndObject(g);
    } else {
        EndComponent(static_cast<Component*>(obj));
    }
    Get().flushing = false;
}

// Works in passes over the subtree: every OnDisable comes before the first OnDestroy, and only
// then is the object unlinked and freed. The components must already be marked dead, or Sync would
// see no reason to disable them.
void World::EndObject(GameObject* g) {
    std::vector<Tracked<Behaviour>> list;
    for (auto& t : Subtree(g)) {
        for (auto& c : t.ptr->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
        }
    }
    for (auto& t : list) {
        if (Behaviour* b = t.Get()) Sync(b);
    }
    for (auto& t : list) {
        Behaviour* b = t.Get();
        // A behaviour that never woke gets no OnDestroy.
        if (b && b->awoken_) {
            b->awoken_ = false; // OnDestroy once
            Call(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }
    if (!g->Life()->exists) return;
    Transform* parent = g->transform()->parent_;
    // Unlinking comes before Free so that neither the parent nor the root list keeps a pointer to
    // freed memory.
    if (parent) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), g->transform()), siblings.end());
        g->transform()->parent_ = nullptr;
    } else {
        auto& roots = Get().roots;
        roots.erase(std::remove(roots.begin(), roots.end(), g), roots.end());
    }
    Free(g);
    // A parent that is itself dying isn't told about the lost child.
    if (parent && parent->IsAlive()) {
        parent->OnChildrenChanged();
        for (auto* b : parent->gameObject()->GetComponents<Behaviour>()) {
            if (b->isActiveAndEnabled())
                Call(b, "OnTransformChildrenChanged", [b] { b->OnTransformChildrenChanged(); });
        }
    }
}

// Frees children before their parent. No callbacks are sent from here, so EndObject must have sent
// them.
void World::Free(GameObject* g) {
    for (Transform* child : g->transform()->children_) {
        child->parent_ = nullptr;
        Free(child->gameObject());
    }
    g->transform()->children_.clear();
    delete g;
}

void World::EndComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Tracked<Behaviour> t(b);
        Sync(b);
        // OnDisable may have led to the component being freed, so the handle is checked before b
        // is touched, and again after OnDestroy.
        if (t.Get() && b->awoken_) {
            b->awoken_ = false;
            Call(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        if (!t.Get()) return;
    }
    GameObject* g = c->gameObject();
    auto& list = g->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
    // components_ owns its entries, so erasing this one deletes the component.
    if (it != list.end()) list.erase(it);
}

void World::FlushDestroyed() {
    auto& w = Get();
    if (w.flushing) return;
    w.flushing = true;
    // OnDestroy handlers may destroy more; bounded so a handler that keeps doing so can't hang us.
    for (int round = 0; round < 64 && !w.pendingDestroy.empty(); ++round) {
        // Moving the queue out lets handlers add to pendingDestroy without disturbing this loop;
        // their additions are handled in the next round. What is left after 64 rounds waits for
        // the next flush.
        auto batch = std::move(w.pendingDestroy);
        w.pendingDestroy.clear();
        for (auto& t : batch) {
            Object* obj = t.Get();
            // Already freed, for example a child queued after its parent and deleted along with
            // it.
            if (!obj) continue;
            if (auto* g = dynamic_cast<GameObject*>(obj)) {
                EndObject(g);
            } else {
                EndComponent(static_cast<Component*>(obj));
            }
        }
    }
    w.flushing = false;
    Compact();
}

void World::TickDelayed(float now) {
    auto& list = Get().delayedDestroy;
    if (list.empty()) return;
    std::vector<Tracked<Object>> due;
    for (auto it = list.begin(); it != list.end();) {
        if (!it->obj.Get() || !it->obj.ptr->IsAlive()) {
            it = list.erase(it);
        } else if (it->due <= now) {
            // Due objects are destroyed after the scan. If one was scheduled twice, the second
            // Destroy finds it dead and returns.
            due.push_back(it->obj);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) {
        if (Object* o = t.Get()) Destroy(o, 0);
    }
}

void World::DestroyAllRoots(bool includeKept) {
    for (GameObject* g : std::vector<GameObject*>(Get().roots)) {
        if (includeKept || !g->dontDestroyOnLoad_) Destroy(g, 0);
    }
    // When a flush is already running this returns at once, and the roots stay marked and queued.
    FlushDestroyed();
}

void World::RunStarts() {
    auto& w = Get();
    // Starts queued while this runs (objects made in a Start) wait for the next frame.
    auto queue = std::move(w.startQueue);
    w.startQueue.clear();
    std::vector<Tracked<Behaviour>> keep;
    for (auto& t : queue) {
        Behaviour* b = t.Get();
        if (!b || b->started_) continue;
        if (!b->IsAlive()) continue;
        if (!b->enableCalled_) {
            // startQueued_ stays true here, so enabling it again doesn't add a second entry.
            keep.push_back(t); // disabled before it could start: starts when enabled again
            continue;
        }
        b->started_ = true;
        b->startQueued_ = false;
        Call(b, "Start", [b] { b->Start(); });
    }
    // Kept entries go in front of those queued during this run, so earlier behaviours still start
    // first.
    w.startQueue.insert(w.startQueue.begin(), keep.begin(), keep.end());
}

namespace {
template <class Fn>
void ForEachRunning(const char* what, Fn fn) {
    auto& list = World::Get().behaviours;
    std::size_t count = list.size(); // behaviours made during this pass wait for the next frame
    // The size is checked again each time because a callback may shrink the list. Each behaviour's
    // state is read at its turn, so one disabled earlier in the pass is skipped.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->isActiveAndEnabled() || !b->HasStarted()) continue;
        World::Call(b, what, [&] { fn(b); });
    }
}
} // namespace

void World::RunFixedUpdate() {
    ForEachRunning("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachRunning("Update", [](Behaviour* b) { b->Update(); });
}

void World::RunLateUpdate() {
    ForEachRunning("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
}

// Unlike the frame passes, this also reaches behaviours that haven't started. The state is tested
// again before each call because an earlier handler may have disabled or destroyed the next one.
void World::Broadcast(const std::function<void(Behaviour*)>& fn, const char* what) {
    std::vector<Tracked<Behaviour>> list;
    for (Behaviour* b : Get().behaviours) {
        if (b && b->isActiveAndEnabled()) list.emplace_back(b);
    }
    for (auto& t : list) {
        Behaviour* b = t.Get();
        if (b && b->isActiveAndEnabled()) Call(b, what, [&] { fn(b); });
    }
}

} // namespace engine
