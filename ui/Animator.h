// Animator: a small state player. Each state plays its clip (a run of sprite frames shown on the
// object's image, or none) and reports its normalized time: 1.0 per completed pass, counting on
// while the state loops. Enough for templates' frame animations and for the end check.
#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace VornUI {

struct AnimationClip {
    std::string name;
    // Seconds of one pass.
    float length = 1.0f;
    bool loop = true;
    // Sprite resource paths, shown evenly over one pass; none leaves the image alone.
    std::vector<std::string> frames;
};

struct AnimatorState {
    std::string name;
    // The first clip plays; a state without one lasts a second.
    std::vector<AnimationClip> clips;
    float speed = 1.0f;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    // Seconds of one pass.
    float length = 0.0f;
    bool loop = false;
};

class Animator : public engine::Behaviour {
public:
    std::vector<AnimatorState> states;
    // The state played at start; the first state when empty or unknown.
    std::string defaultState;
    float speed = 1.0f;

    // Starts a state by name from a normalized time; false (logged) when there is no such state.
    bool Play(const std::string& stateName, float normalizedTime = 0.0f);
    // The current state of layer 0 (the only layer).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The clip of the current state, or null.
    const AnimationClip* GetCurrentClip(int layer = 0) const;
    // Advances the current state by seconds (the frame loop does it every Update).
    void Advance(float seconds);

    void Start() override;
    void Update() override;

private:
    const AnimatorState* Current() const;
    void ShowFrame();
    int current_ = -1;
    float time_ = 0.0f;
    int shownFrame_ = -1;
};

} // namespace VornUI
