// Behaviour: a component with an enabled flag and the life-cycle hooks the frame loop calls.
// Order for one behaviour: Awake (when its object is first active in the hierarchy, inside
// AddComponent/Instantiate for an active object), OnEnable, Start (before its first Update),
// Update / LateUpdate each frame, OnDisable, OnDestroy. OnEnable/OnDisable follow both the
// enabled flag and the object's activity in the hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

#include <cstddef>

namespace engine {

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, awake and on an object active in the hierarchy (and not destroyed).
    bool isActiveAndEnabled() const { return enableCalled_ && IsAlive(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // After this object's transform got another parent.
    virtual void OnTransformParentChanged() {}
    // After a child was added to or removed from this object's transform.
    virtual void OnTransformChildrenChanged() {}
    // After this object's rect changed size (sent by rect transforms).
    virtual void OnRectTransformDimensionsChange() {}

    // Runs the coroutine at once up to its first wait. Refused (logged, empty handle) when the
    // behaviour is not active and enabled.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

private:
    friend struct World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
};

} // namespace engine
