/*
 * Passes changes of the enabled flag on to World and coroutine calls on to the scheduler, with
 * this behaviour as the owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() { World::Unregister(this); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    World::Sync(this);
}

bool Behaviour::CanStartCoroutine() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("Coroutine couldn't be started because " + GetName() + " is not active and enabled");
    return false;
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    if (!CanStartCoroutine()) return {};
    return CoroutineScheduler::Start(this, std::move(routine));
}

// The handle alone picks the coroutine, so this also stops one that another behaviour owns.
void Behaviour::StopCoroutine(CoroutineHandle handle) { CoroutineScheduler::Stop(handle); }

void Behaviour::StopAllCoroutines() { CoroutineScheduler::StopAll(this); }

} // namespace engine
