/*
 * Gives each object its id and shared life record, clears that record on destruction, and passes
 * destroy and keep requests on to World, which carries them out.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(g_nextId++) {}

Object::~Object() {
    // Handles may still hold this record after the object is gone, so both flags must be cleared
    // here.
    life_->alive = false;
    life_->exists = false;
}

void Object::Destroy(Object* obj, float delay) { World::Destroy(obj, delay); }

void Object::DestroyImmediate(Object* obj) { World::DestroyImmediate(obj); }

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    GameObject* g = dynamic_cast<GameObject*>(obj);
    if (!g) {
        if (auto* c = dynamic_cast<Component*>(obj)) g = c->gameObject();
    }
    if (!g) return;
    // Only whole roots can outlive a scene; a child is kept through its root.
    Transform* root = g->transform()->root();
    if (root != g->transform()) {
        Log::Warning("DontDestroyOnLoad on a child object keeps its root: " + root->name());
    }
    World::MarkKept(root->gameObject());
}

} // namespace engine
