// Object: the base of everything that lives in the scene (game objects and their components).
// Gives each one an id, a liveness flag that handles can watch, and the Destroy entry points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every handle to it; outlives the object.
// `alive` goes false the moment the object is destroyed; `exists` when its memory is released.
struct ObjectLife {
    bool alive = true;
    bool exists = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment Destroy was called on this object or on an ancestor.
    bool IsAlive() const { return life_->alive; }
    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // The name used in logs: a game object's name, or its owner's for a component.
    virtual std::string GetName() const = 0;

    // Marks the object (and, for a game object, its whole subtree) destroyed at once; the memory
    // goes at the end of the frame, after OnDisable/OnDestroy. With a delay, destroys after that
    // many seconds of scaled game time. A transform cannot be destroyed on its own.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys and frees at once. For tests and tools: never call it from a callback of the
    // object being destroyed.
    static void DestroyImmediate(Object* obj);
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // True when `obj` is non-null and not destroyed; safe only for objects whose memory is
    // still held (within the frame, or through a Ref).
    static bool IsValid(const Object* obj) { return obj != nullptr && obj->IsAlive(); }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<ObjectLife> life_;
    std::uint64_t id_;
};

} // namespace engine
