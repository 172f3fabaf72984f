// Behaviour: a component with an enabled flag and the life-cycle hooks the frame loop calls.
// Order for one behaviour: Awake (when its object is first active in the hierarchy, inside
// AddComponent/Instantiate for an active object), OnEnable, Start (before its first Update),
// Update / LateUpdate each frame, OnDisable, OnDestroy. OnEnable/OnDisable follow both the
// enabled flag and the object's activity in the hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

#include <cstddef>
#include <memory>
#include <type_traits>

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
    // Starts a coroutine lambda (or other callable returning Coroutine), keeping the callable and
    // its captures alive until the coroutine ends.
    template <class F, std::enable_if_t<std::is_invocable_r_v<Coroutine, F&>, int> = 0>
    CoroutineHandle StartCoroutine(F&& fn) {
        if (!CanStartCoroutine()) return {};
        auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
        Coroutine routine = (*holder)();
        return CoroutineScheduler::Start(this, std::move(routine), std::move(holder));
    }
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

private:
    friend struct World;
    bool CanStartCoroutine() const;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
};

} // namespace engine
