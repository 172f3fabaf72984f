// AnimatorCheckEnd: raises one notice each time a pass of the animator's current state is nearly
// complete (90 % played, or a long frame jumped over the end of a pass).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/Animator.h"

#include <functional>

namespace VornUI {

class AnimatorCheckEnd : public engine::Behaviour {
public:
    // Watched; the animator on the same object when none is set at start.
    engine::Ref<Animator> animator;
    // The state of layer 0 and its first clip (null when the state has none).
    std::function<void(const AnimatorStateInfo&, const AnimationClip*)> OnAnimatorStateEnd =
        [](const AnimatorStateInfo&, const AnimationClip*) {};
    float _lastNormalizedTime = 0.0f;
    bool thisAnimAlreadyEnd = false;

    void Start() override;
    // Checked after the frame's Update, so the animator has already advanced.
    void LateUpdate() override;
    // One check against the animator's state as it stands now.
    void Check();
};

} // namespace VornUI
