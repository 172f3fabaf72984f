/*
 * Polls an Animator after each frame's updates and notifies a listener once as a pass ends, using
 * the previous reading and a flag to avoid repeats.
 */
#include "ui/AnimatorCheckEnd.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace VornUI {

void AnimatorCheckEnd::Start() {
    if (!animator) animator = GetComponent<Animator>();
}

void AnimatorCheckEnd::LateUpdate() { Check(); }

void AnimatorCheckEnd::Check() {
    if (!animator) Start();
    Animator* a = animator.Get();
    if (!a) return;
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    float t = info.normalizedTime;
    float whole = std::trunc(t);
    float fraction = std::fmod(t, 1.0f);
    // From 0.85 to 1.05 the whole part rises, so the skipped end counts. After a notice at 0.95
    // the flag mutes 1.05, and 1.1 clears it.
    if (fraction >= 0.9f || whole >= std::trunc(_lastNormalizedTime) + 1.0f) {
        if (!thisAnimAlreadyEnd) {
            thisAnimAlreadyEnd = true;
            if (OnAnimatorStateEnd) OnAnimatorStateEnd(info, a->GetCurrentClip(0));
        }
    } else {
        thisAnimAlreadyEnd = false;
    }
    _lastNormalizedTime = t;
}

} // namespace VornUI
