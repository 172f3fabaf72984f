/*
 * Keeps a clock in seconds for one current state and turns it into a sprite frame on the object's
 * image. Play and Start choose the state, Update passes the frame's delta time to Advance, and
 * ShowFrame draws the result. An index outside the list reads as no state, for which the queries
 * return defaults or null.
 */
#include "ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace VornUI {

namespace {

// Comes out finite and above zero, as GetCurrentAnimatorStateInfo divides by it.
float PassLength(const AnimatorState& s) {
    float length = s.clips.empty() ? 1.0f : s.clips.front().length;
    return length > 0.0f && std::isfinite(length) ? length : 1.0f;
}

} // namespace

const AnimatorState* Animator::Current() const {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<std::size_t>(current_)];
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != stateName) continue;
        current_ = static_cast<int>(i);
        float t = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f;
        // Passes become seconds: 1.5 on a 2 s clip starts at 3 s.
        time_ = t * PassLength(states[i]);
        // Forgets the last frame, since the same index in another clip can be a different sprite.
        shownFrame_ = -1;
        ShowFrame();
        return true;
    }
    engine::Log::Warning("Animator on " + name() + ": no state " + stateName);
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;
    AnimatorStateInfo info;
    const AnimatorState* s = Current();
    if (!s) return info;
    info.name = s->name;
    info.length = PassLength(*s);
    info.loop = s->clips.empty() ? false : s->clips.front().loop;
    info.normalizedTime = time_ / info.length;
    return info;
}

const AnimationClip* Animator::GetCurrentClip(int layer) const {
    (void)layer;
    const AnimatorState* s = Current();
    return s && !s->clips.empty() ? &s->clips.front() : nullptr;
}

void Animator::Advance(float seconds) {
    const AnimatorState* s = Current();
    if (!s || !std::isfinite(seconds) || seconds <= 0.0f) return;
    time_ += seconds * speed * s->speed;
    ShowFrame();
}

void Animator::Start() {
    // A state that Play chose before the start is kept.
    if (current_ >= 0 || states.empty()) return;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == defaultState) current_ = static_cast<int>(i);
    }
    if (current_ < 0) current_ = 0;
    ShowFrame();
}

void Animator::Update() {
    if (current_ < 0) Start();
    Advance(engine::Time::deltaTime());
}

void Animator::ShowFrame() {
    const AnimationClip* clip = GetCurrentClip();
    if (!clip || clip->frames.empty()) return;
    float t = time_ / (clip->length > 0.0f ? clip->length : 1.0f);
    // With 4 frames and a 2 s clip, 2.5 s makes t 1.25: looping gives pass 0.25 and frame 1,
    // otherwise pass stops at 1 and the min below holds frame 3.
    float pass = clip->loop ? t - std::floor(t) : std::min(t, 1.0f);
    int n = static_cast<int>(clip->frames.size());
    int frame = std::min(n - 1, static_cast<int>(pass * static_cast<float>(n)));
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    if (auto* image = GetComponent<engine::Image>()) {
        image->SetSprite(engine::SpriteAtlas::LoadSprite(clip->frames[static_cast<std::size_t>(frame)]));
    }
}

} // namespace VornUI
